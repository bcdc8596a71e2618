# `make run` and `make test` do all set-up: they install what is missing,
# configure, build, and then start the program or run every test.

BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
# The fuzz build needs clang, the version whose libFuzzer scripts/bootstrap installs.
FUZZ_CXX   ?= clang++-14
CLANG_FORMAT ?= clang-format-14
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=

.PHONY: all bootstrap configure build build-asan build-fuzz display run check test fuzz bench bench-smoke format format-check \
        screenshot clean

MAKEFLAGS += --no-print-directory

all: build

bootstrap:
	@scripts/bootstrap

configure: bootstrap
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j$(JOBS)

build-asan: bootstrap
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DQUILLO_SANITIZE=ON >/dev/null
	@cmake --build $(ASAN_BUILD) -j$(JOBS)

build-fuzz: bootstrap
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=$(FUZZ_CXX) -DQUILLO_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -j$(JOBS) --target keyframe_file_fuzz

# Builds only the program it starts: the tests and benchmarks wait for
# make check or make test.
run: display configure
	@cmake --build $(BUILD) -j$(JOBS) --target quillo
	@$(BUILD)/quillo $(ARGS)

display:
	@if [ -z "$$DISPLAY" ]; then \
	  echo "quillo needs an X display, and DISPLAY is not set: run it from a desktop session"; \
	  exit 1; \
	fi

# The everyday loop: the normal build and its tests, unit and real-window,
# without the sanitizer and fuzz builds that make test adds.
check: build
	@cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

# The sources under src/ formatted as .clang-format says, every test of the
# normal build (the real-window ones start and stop their own Xvfb), then each benchmark once for a short round (their own checks,
# not their figures), then every test again under AddressSanitizer and
# UndefinedBehaviorSanitizer, then a few seconds of fuzzing the keyframe file.
test: format-check build build-asan build-fuzz
	@cd $(BUILD) && ctest --output-on-failure -j$(JOBS)
	@bench/run-all --smoke $(BUILD)
	@cd $(ASAN_BUILD) && ctest --output-on-failure -j$(JOBS)
	@cd $(FUZZ_BUILD) && ctest --output-on-failure

# Fuzzes the keyframe file until stopped (Ctrl-C), or for FUZZ_SECONDS, on
# all cores; what it finds that reaches new code stays in $(FUZZ_BUILD)/corpus
# for the next run. FUZZ_ARGS go to libFuzzer as they are.
FUZZ_SECONDS ?= 0
FUZZ_ARGS    ?=
fuzz: build-fuzz
	@tests/fuzz/run $(FUZZ_BUILD)/tests/fuzz/keyframe_file_fuzz --keep $(FUZZ_BUILD)/corpus \
	  -max_total_time=$(FUZZ_SECONDS) -fork=$(JOBS) $(FUZZ_ARGS)

bench: build
	@bench/run-all $(BUILD)

# Each benchmark once, for one short round: that they still run and measure
# what they name. make test includes it.
bench-smoke: build
	@bench/run-all --smoke $(BUILD)

# The C++ files the project's .clang-format applies to.
FORMAT_FILES = $(shell find src tests bench -name '*.h' -o -name '*.cpp' | sort)

# Rewrites the C++ files under src/, tests/ and bench/ in the style of .clang-format.
format: bootstrap
	@$(CLANG_FORMAT) -i $(FORMAT_FILES)

# Fails, naming them, when files under src/ are not as make format leaves them.
format-check: bootstrap
	@unformatted=$$(for f in $(filter src/%,$(FORMAT_FILES)); do \
	  $(CLANG_FORMAT) --dry-run --Werror "$$f" 2>/dev/null || echo "$$f"; done); \
	if [ -n "$$unformatted" ]; then \
	  echo "not formatted as .clang-format says (make format rewrites them):"; \
	  printf '  %s\n' $$unformatted; \
	  exit 1; \
	fi

# Regenerates the README's screenshots from the running program.
screenshot: build
	@QUILLO_BIN=$(BUILD)/quillo python3 scripts/screenshot.py docs/screenshot.png docs/figure.png docs/posing.png

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
