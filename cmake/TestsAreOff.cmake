# The one test of a build folder configured without the tests.
message(FATAL_ERROR "This build folder was configured without the tests (VIROZAZ_TESTS=OFF or "
                    "VIROZAZ_FUZZ=ON), so no test ran. `make test` builds and runs them in build/.")
