# The two commands a new reader needs: `make run` and `make test`.
# Each one installs what is missing, configures and builds first.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: setup configure build run test libcxx-check stress soak bench clang-check format clean

setup:
	@bash scripts/setup.sh

$(BUILD)/CMakeCache.txt:
	@$(MAKE) --no-print-directory setup
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

configure: setup
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: setup $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@BUILD=$(BUILD) bash scripts/run.sh

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The unit tests built and run against clang's libc++ (the C++ library of phones
# and browsers) in build-libcxx/; installs clang and libc++ on first use.
LIBCXX_BUILD ?= build-libcxx
libcxx-check: setup
	@bash scripts/libcxx-check.sh $(LIBCXX_BUILD) $(JOBS)

# Kills the game while it saves (KILLS=300 times) and runs two copies saving at once.
KILLS ?= 300
stress: build
	python3 tests/stress/kill_saves.py $(BUILD)/encore --kills $(KILLS)

# Plays the level loop headless for SOAK_MINUTES and reports the memory it holds.
SOAK_MINUTES ?= 10
soak: build
	python3 tests/stress/soak.py $(BUILD)/encore --minutes $(SOAK_MINUTES)

clang-check: setup
	cmake -S . -B build-clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build build-clang -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b; done

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD)
