# Entry points: `make run` sets up, builds and starts Vemo; `make test` builds and runs every test.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_ARGS ?=

.PHONY: all setup build run test bench docs fuzz clean distclean format package

all: build

setup:
	@tools/setup.sh

build: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# build/run is the user's working directory: the program copies what it needs into it on
# its first start, and no build step writes into it.
run: build
	@mkdir -p $(BUILD)/run
	cd $(BUILD)/run && ../vemo --dir .

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@mkdir -p $(BUILD)/run
	cd $(BUILD)/run && ../vemo-bench

# The README's screenshots docs/start.png and docs/liste.png, made anew by the program.
docs: build
	@tools/docs/docs.sh $(BUILD)

# The libFuzzer harnesses of tests/fuzz, built with clang in their own build directory and
# run FUZZ_SECONDS each in fork mode with FUZZ_FORKS workers (FUZZ_TARGETS: a subset).
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_FORKS ?= 2
FUZZ_TARGETS ?=

fuzz:
	@tools/setup.sh --fuzz
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DVEMO_FUZZ=ON $(CMAKE_ARGS) >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@tests/fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_FORKS) $(FUZZ_TARGETS)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

# The Debian package of the four programs and the data, in $(BUILD)/.
package: build
	@cmake --build $(BUILD) --target package

# clean keeps the working directory build/run (the user's places, lists, maps and
# settings); distclean removes it too.
clean:
	@if [ -d $(BUILD) ]; then find $(BUILD) -mindepth 1 -maxdepth 1 ! -name run -exec rm -rf {} +; fi

distclean:
	rm -rf $(BUILD)
