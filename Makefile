# The front door: every target installs missing packages, configures and builds first.
# CI sets CI=true and gets the same Debug + sanitizer build with warnings as errors.

ifeq ($(CI),true)
TEST_PRESET := ci
else
TEST_PRESET := dev
endif
JOBS ?= $(shell nproc)
RUN_ARGS ?=
# Seconds each fuzz target runs in `make fuzz` (the test run gives each a couple).
FUZZ_SECONDS ?= 60
# Kills of the long kill test.
KILLS ?= 300
# Pointer and focus events of the monkey run; SEED= replays a run (empty: a fresh seed).
EVENTS ?= 1000000
SEED ?=
# Stages the soak plays in one process.
STAGES ?= 100

.PHONY: deps run test bench build-release build-test build-fuzz fuzz kill-test monkey soak whole-game clean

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

# The readers' fuzz targets build with clang in a folder of their own.
build-fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)

test: build-test build-fuzz
	ctest --preset $(TEST_PRESET) -j $(JOBS)
	ctest --preset fuzz -j $(JOBS)

# The program SIGKILLed KILLS times while it saves; the files must stay whole, old or new.
kill-test: build-test
	python3 tests/app/kill_test.py build/$(TEST_PRESET)/app/clawline --kills $(KILLS)

# Random pointer events through every view; prints the seed that replays the run.
monkey: build-test
	python3 tests/app/monkey.py build/$(TEST_PRESET)/app/clawline --events $(EVENTS) $(if $(SEED),--seed $(SEED))

# The autoplay bot through every shipped level in one run of the release build (the test run
# plays each world in the sanitizer build).
whole-game: build-release
	python3 tests/app/whole_game.py build/release/app/clawline

# The autoplay bot for STAGES stages in one sanitizer process, its memory read per stage.
soak: build-test
	python3 tests/app/soak.py build/$(TEST_PRESET)/app/clawline --stages $(STAGES)

fuzz: build-fuzz
	FUZZ_SECONDS=$(FUZZ_SECONDS) ctest --preset fuzz -j $(JOBS) --timeout $$(( $(FUZZ_SECONDS) + 120 ))

bench: build-release
	@scripts/run-bench build/release

clean:
	rm -rf build
