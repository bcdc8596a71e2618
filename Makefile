# `make run` and `make test` do all set-up: they install what is missing,
# configure, build, and then start the program or run every test.

BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=

.PHONY: all bootstrap build build-asan display run test bench screenshot clean

MAKEFLAGS += --no-print-directory

all: build

bootstrap:
	@scripts/bootstrap

build: bootstrap
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS) >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)

build-asan: bootstrap
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DQUILLO_SANITIZE=ON >/dev/null
	@cmake --build $(ASAN_BUILD) -j$(JOBS)

run: display build
	@./$(BUILD)/quillo $(ARGS)

display:
	@if [ -z "$$DISPLAY" ]; then \
	  echo "quillo needs an X display, and DISPLAY is not set: run it from a desktop session"; \
	  exit 1; \
	fi

# Every test of the normal build (the real-window ones start and stop their
# own Xvfb), then every test again under AddressSanitizer and
# UndefinedBehaviorSanitizer.
test: build build-asan
	@cd $(BUILD) && ctest --output-on-failure -j$(JOBS)
	@cd $(ASAN_BUILD) && ctest --output-on-failure -j$(JOBS)

bench: build
	@bench/run-all $(BUILD)

# Regenerates the README's screenshot from the running program.
screenshot: build
	@QUILLO_BIN=$(BUILD)/quillo python3 scripts/screenshot.py docs/screenshot.png

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
