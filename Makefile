# The README's commands. Each one first installs the Debian packages its purpose needs
# and that are missing (scripts/install-deps lists them by group).
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc)

# Compiles go through ccache where it is installed (the build group brings it): a build of
# sources compiled before, also in another clone of the repository, takes their objects
# from the cache. CMake takes the launcher from the environment when it first configures a
# build folder; the paths under the clone are hashed relative to it.
export CMAKE_CXX_COMPILER_LAUNCHER := $(if $(shell command -v ccache),ccache)
export CCACHE_BASEDIR := $(CURDIR)

.PHONY: deps run test bench fuzz package clean

deps:
	@scripts/install-deps build run

run: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)
	@scripts/run-example

test:
	@scripts/install-deps build run test package
	# Every C++ file as .clang-format lays it out; a file that differs fails the run.
	git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
	cmake --preset dev >/dev/null
	cmake --build --preset dev -j $(JOBS)
	# The package is a whole optimised build of its own: made here, alone and before the
	# tests that check it, rather than by the first of them in the middle of the others.
	JOBS=$(JOBS) scripts/build-package
	ctest --preset dev -j $(JOBS) -E '^package\.Build$$' --fixture-exclude-setup orvane_package
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

bench:
	@scripts/install-deps build run bench
	cmake --preset release -DORVANE_BENCH=ON >/dev/null
	cmake --build --preset release -j $(JOBS)
	build/release/bench/orvane-bench
	bench/batch-vs-zint
	bench/batch-formats
	bench/startup-vs-zint-qt
	bench/labels-vs-glabels
	bench/label-memory
	bench/start-costs

fuzz:
	@scripts/install-deps build fuzz
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)
	fuzz/run $(FUZZ_SECONDS)

package:
	@scripts/install-deps build package
	JOBS=$(JOBS) scripts/build-package

clean:
	rm -rf build
