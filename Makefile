# Thin wrapper over CMake. Every target that builds first installs the Debian packages
# it needs (as root; otherwise it prints the line to run as root).
#
#   make test            build/ with the tests, and run them all
#   make demo            build/virozaz and the help file only, started in the demo tree
#   make install         a hardened release build in build-release/, installed to PREFIX
#   make package         the same build packed as a Debian package in build-release/package
#   make test-sanitized  the whole suite under ASan and UBSan in build-sanitized/
#   make fuzz            every fuzz target for FUZZ_SECONDS in build-fuzz/
#   make format          every C++ file put in the tree's format (.clang-format)
#   make format-check    fails, naming them, when any C++ file is not in that format
BUILD ?= build
RELEASE_BUILD ?= $(BUILD)-release
JOBS ?= $(shell nproc)
WERROR ?= OFF
CMAKE_FLAGS ?=
PREFIX ?= /usr/local
DESTDIR ?=

FUZZ_SECONDS ?= 30
SANITIZE_FLAGS = -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer

# The distribution's compiler and linker flags with all of its hardening (fortify,
# stack protector, relro and bindnow; PIE is the compiler's default), as Debian
# packages are built. CMake reads no CPPFLAGS, so they go in front of CXXFLAGS.
DEB_FLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get

# A test run that finds no test fails, so a build folder without tests never passes.
CTEST = ctest --output-on-failure --no-tests=error -j $(JOBS)
# ctest shows that a test was skipped but not why; the test said why in its output,
# between GoogleTest's "Skipped" line and its "[  SKIPPED ]" line.
skip_reasons = log=$(1)/Testing/Temporary/LastTest.log; [ ! -f $$log ] || awk ' \
  /^[0-9]+\/[0-9]+ Test: / { name = $$0; sub(/^[^:]*: /, "", name) } \
  /: Skipped$$/ { why = ""; inside = 1; next } \
  inside && /^\[  SKIPPED \]/ { if (!n++) print "Skipped, and why:"; \
    print "  " name ": " (why == "" ? "no reason given" : why); inside = 0 } \
  inside && NF { why = why (why == "" ? "" : " ") $$0 }' $$log

.PHONY: all build test test-sanitized fuzz format format-check demo release install package clean

all: build

# The test build always has the tests on, whatever an earlier configuration said.
build:
	@scripts/deps.sh test
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVIROZAZ_TESTS=ON -DVIROZAZ_FUZZ=OFF \
	  -DVIROZAZ_WERROR=$(WERROR) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

test: build
	@$(CTEST) --test-dir $(BUILD); status=$$?; $(call skip_reasons,$(BUILD)); exit $$status

# The whole suite again with AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitized:
	@scripts/deps.sh test
	cmake -S . -B $(BUILD)-sanitized -DCMAKE_BUILD_TYPE=Debug -DVIROZAZ_TESTS=ON -DVIROZAZ_WERROR=$(WERROR) \
	  -DVIROZAZ_STATIC_RUNTIME=OFF -DCMAKE_CXX_FLAGS="$(SANITIZE_FLAGS)" -DCMAKE_EXE_LINKER_FLAGS="$(SANITIZE_FLAGS)"
	cmake --build $(BUILD)-sanitized -j $(JOBS)
	@$(CTEST) --test-dir $(BUILD)-sanitized; status=$$?; $(call skip_reasons,$(BUILD)-sanitized); exit $$status

# Every fuzz target on its seed corpus for FUZZ_SECONDS each (clang).
fuzz:
	@scripts/deps.sh fuzz
	FUZZ_SECONDS=$(FUZZ_SECONDS) WERROR=$(WERROR) JOBS=$(JOBS) scripts/fuzz.sh $(BUILD)-fuzz

format:
	@scripts/deps.sh format
	scripts/format.sh apply

format-check:
	@scripts/deps.sh format
	scripts/format.sh check

# Only the program and the help file. A build folder made here has the tests off
# until `make test` turns them on; one that has them keeps them.
demo:
	@scripts/deps.sh demo
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVIROZAZ_WERROR=$(WERROR) \
	  $(if $(wildcard $(BUILD)/CMakeCache.txt),,-DVIROZAZ_TESTS=OFF) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target virozaz help_file
	@scripts/demo.sh $(BUILD)

# What is installed and packaged: the distribution's flags, the shared C++ runtime
# (its security updates reach the program), no tests.
release:
	@scripts/deps.sh package
	cmake -S . -B $(RELEASE_BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-DNDEBUG \
	  -DCMAKE_CXX_FLAGS="$$($(DEB_FLAGS) CPPFLAGS) $$($(DEB_FLAGS) CXXFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$($(DEB_FLAGS) LDFLAGS)" \
	  -DVIROZAZ_TESTS=OFF -DVIROZAZ_STATIC_RUNTIME=OFF -DVIROZAZ_WERROR=$(WERROR) $(CMAKE_FLAGS)
	cmake --build $(RELEASE_BUILD) -j $(JOBS)

install: release
	DESTDIR="$(DESTDIR)" cmake --install $(RELEASE_BUILD) --prefix $(PREFIX)

package: release
	cpack --config $(RELEASE_BUILD)/CPackConfig.cmake -B $(RELEASE_BUILD)/package

clean:
	rm -rf $(BUILD) $(RELEASE_BUILD) $(BUILD)-sanitized $(BUILD)-fuzz
