# Thin wrapper over CMake. `make test` and `make demo` set up a fresh machine first.
BUILD ?= build
JOBS ?= $(shell nproc)
WERROR ?= OFF
CMAKE_FLAGS ?=

FUZZ_SECONDS ?= 30
SANITIZE_FLAGS = -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer

.PHONY: all deps configure build test test-sanitized fuzz demo clean

all: build

deps:
	@scripts/deps.sh

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVIROZAZ_WERROR=$(WERROR) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The whole suite again with AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitized: deps
	cmake -S . -B $(BUILD)-sanitized -DCMAKE_BUILD_TYPE=Debug -DVIROZAZ_WERROR=$(WERROR) -DVIROZAZ_STATIC_RUNTIME=OFF \
	  -DCMAKE_CXX_FLAGS="$(SANITIZE_FLAGS)" -DCMAKE_EXE_LINKER_FLAGS="$(SANITIZE_FLAGS)"
	cmake --build $(BUILD)-sanitized -j $(JOBS)
	ctest --test-dir $(BUILD)-sanitized --output-on-failure -j $(JOBS)

# Every fuzz target on its seed corpus for FUZZ_SECONDS each (clang).
fuzz:
	@scripts/deps.sh fuzz
	FUZZ_SECONDS=$(FUZZ_SECONDS) WERROR=$(WERROR) scripts/fuzz.sh $(BUILD)-fuzz

demo: build
	@scripts/demo.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(BUILD)-sanitized $(BUILD)-fuzz
