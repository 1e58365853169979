# The README's commands. Each one first installs what is missing (Debian packages).
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc)

.PHONY: deps run test bench fuzz clean

deps:
	@scripts/install-deps

run: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)
	@scripts/run-example

test: deps
	cmake --preset dev >/dev/null
	cmake --build --preset dev -j $(JOBS)
	ctest --preset dev -j $(JOBS)
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

bench: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)
	build/release/bench/orvane-bench
	bench/batch-vs-zint
	bench/startup-vs-zint-qt

fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)
	fuzz/run $(FUZZ_SECONDS)

clean:
	rm -rf build
