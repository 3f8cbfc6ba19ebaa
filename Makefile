# Two commands do all the set-up from a fresh clone: `make play` and `make test`.
BUILD ?= build
JOBS  ?= $(shell nproc)

.PHONY: play test bench asan-test package build clean

build:
	scripts/setup $(BUILD)

# Opens the game; without a display it rides a headless autopilot race and prints the report.
play: build
	scripts/play $(BUILD)

test: build
	scripts/run-tests $(BUILD)

# The unit tests once more under AddressSanitizer and UndefinedBehaviorSanitizer.
asan-test:
	scripts/setup $(BUILD)-asan -DSKID_SANITIZE=ON -DSKID_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
	scripts/run-tests $(BUILD)-asan -LE slow

bench:
	scripts/setup $(BUILD)-release -DCMAKE_BUILD_TYPE=Release -DSKID_BUILD_TESTS=OFF
	scripts/bench $(BUILD)-release

# The Debian package, in $(BUILD)-package/: a Release build of the game alone, installed
# by the same rules as `cmake --install`.
package:
	scripts/package $(BUILD)-package

clean:
	rm -rf $(BUILD) $(BUILD)-asan $(BUILD)-release $(BUILD)-package
