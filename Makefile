# The front door: every target installs missing packages, configures and builds first.
# CI sets CI=true and gets the same Debug + sanitizer build with warnings as errors.

ifeq ($(CI),true)
TEST_PRESET := ci
else
TEST_PRESET := dev
endif
JOBS ?= $(shell nproc)
RUN_ARGS ?=

.PHONY: deps run test bench build-release build-test clean

deps:
	@scripts/install-deps

build-release: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

build-test: deps
	cmake --preset $(TEST_PRESET)
	cmake --build --preset $(TEST_PRESET) -j $(JOBS)

run: build-release
	@scripts/run-game build/release/app/clawline $(RUN_ARGS)

test: build-test
	ctest --preset $(TEST_PRESET) -j $(JOBS)

bench: build-release
	@scripts/run-bench build/release

clean:
	rm -rf build
