# The two entry points of a fresh machine: `make demo` and `make test`.
JOBS      ?= $(shell nproc)
BUILD     ?= build
ASAN      ?= build-asan
CMAKE_GEN  = cmake -G Ninja -S . -Wno-dev
# Lets ccache cache what is compiled against the tests' precompiled headers.
export CCACHE_SLOPPINESS ?= pch_defines,time_macros

.PHONY: deps demo test build build-asan check-format check-layers format fuzz fuzz-smoke bench clean

deps:
	@scripts/install-deps.sh

build: deps
	@$(CMAKE_GEN) -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTIC_WERROR=ON >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

build-asan: deps
	@$(CMAKE_GEN) -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DVANTIC_WERROR=ON -DVANTIC_SANITIZE=ON >/dev/null
	@cmake --build $(ASAN) -j $(JOBS)

demo: build
	@$(BUILD)/apps/demo/vantic_demo

test: check-format check-layers build build-asan
	@ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure --timeout 300
	@ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(ASAN) -j $(JOBS) --output-on-failure --timeout 600
	@if [ "$$VANTIC_FUZZ_SMOKE" = 1 ]; then $(MAKE) --no-print-directory fuzz-smoke; fi

check-format: deps
	@scripts/check-format.sh

check-layers:
	@scripts/check-layers.sh

format:
	@git ls-files --cached --others --exclude-standard '*.h' '*.cpp' | xargs -r clang-format -i

fuzz: deps
	@CC=clang CXX=clang++ $(CMAKE_GEN) -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTIC_FUZZ=ON -DVANTIC_TESTS=OFF >/dev/null
	@cmake --build build-fuzz -j $(JOBS)

# Every fuzz target for FUZZ_SECONDS on its seed corpus (fuzz/corpus/); a crash fails the run.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS  = $(sort $(basename $(notdir $(wildcard fuzz/fuzz_*.cpp))))
fuzz-smoke: fuzz
	@for target in $(FUZZ_TARGETS); do scripts/fuzz-run.sh $$target $(FUZZ_SECONDS) || exit 1; done

bench: deps
	@$(CMAKE_GEN) -B build-bench -DCMAKE_BUILD_TYPE=Release -DVANTIC_BENCH=ON -DVANTIC_TESTS=OFF >/dev/null
	@cmake --build build-bench -j $(JOBS)

clean:
	rm -rf $(BUILD) $(ASAN) build-fuzz build-bench
