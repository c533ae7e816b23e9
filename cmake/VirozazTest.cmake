# virozaz_test(name SOURCES a.cpp b.cpp LIBS lib1 lib2 [PROPERTIES prop value ...])
# PROPERTIES are CTest properties given to every test of the binary.
function(virozaz_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  # Where the sources and the built files are, for tests that read or run them.
  target_compile_definitions(${name} PRIVATE VIROZAZ_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             VIROZAZ_BINARY_DIR="${PROJECT_BINARY_DIR}")
  # A parameterised test is named by its name generator alone; CMake's default would
  # append GoogleTest's print of the parameter, a dump of its bytes for most types.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 30 NO_PRETTY_VALUES PROPERTIES ${T_PROPERTIES})
endfunction()

# virozaz_fuzz(name SOURCES a.cpp LIBS lib1): a libFuzzer target (only in VIROZAZ_FUZZ
# builds). Its seed corpus is the folder `corpus/<name>` beside its CMakeLists.txt.
function(virozaz_fuzz name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  set_property(GLOBAL APPEND PROPERTY VIROZAZ_FUZZ_TARGETS
               "${name}=${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name}")
endfunction()
