# The two commands a new reader needs: `make run` and `make test`.
# Each one installs what is missing, configures and builds first: `make run`
# the game alone, `make test` the game, the tests and the fuzz replays.
# A plain configure builds the game alone; `make test` and `make bench` turn
# their CMake option (ENCORE_TESTS, ENCORE_BENCH) on in the same folder.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# The sanitizer builds use clang and keep to folders of their own; warnings
# are clang-check's business, so they do not stop these builds.
FUZZ_BUILD ?= build-fuzz
SANITIZE_BUILD ?= build-sanitize
FUZZ_SECONDS ?= 60
FUZZ_FLAGS = -g -O1 -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined \
	-fno-sanitize-recover=undefined
# Mesa's GL driver is loaded for the offscreen tests and unloaded before the
# leak check, which then cannot tell whose frames its leftovers hold: kept
# loaded, its allocations stay reachable and its frames keep their names.
MULTIARCH := $(shell gcc -dumpmachine 2>/dev/null)
MESA_LIBS = $(wildcard /usr/lib/$(MULTIARCH)/libEGL.so.1 /usr/lib/$(MULTIARCH)/libEGL_mesa.so.0 \
	/usr/lib/$(MULTIARCH)/dri/swrast_dri.so)
SANITIZE_FLAGS = -g -O1 -fno-omit-frame-pointer -fsanitize=address,undefined \
	-fno-sanitize-recover=undefined

.PHONY: setup configure build game run test libcxx-check stress soak bench clang-check format clean \
        fuzz fuzz-build sanitize web-setup web web-run web-test

setup:
	@bash scripts/setup.sh

$(BUILD)/CMakeCache.txt:
	@$(MAKE) --no-print-directory setup
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

configure: setup
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

# Turns a CMake option on in $(BUILD), configuring it first if need be.
define enable_option
@grep -qx '$(1):BOOL=ON' $(BUILD)/CMakeCache.txt 2>/dev/null || \
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -D$(1)=ON
endef

# Everything $(BUILD) is configured to build.
build: setup $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# The game alone: its tests and benchmarks are `make test`'s and `make bench`'s to build.
game: setup $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target encore

run: game
	@BUILD=$(BUILD) bash scripts/run.sh

test: setup
	$(call enable_option,ENCORE_TESTS)
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The unit tests built and run against clang's libc++ (the C++ library of phones
# and browsers) in build-libcxx/; installs clang and libc++ on first use.
LIBCXX_BUILD ?= build-libcxx
libcxx-check: setup
	@bash scripts/libcxx-check.sh $(LIBCXX_BUILD) $(JOBS)

# Kills the game while it saves (KILLS=300 times) and runs two copies saving at once.
KILLS ?= 300
stress: game
	python3 tests/stress/kill_saves.py $(BUILD)/encore --kills $(KILLS)

# Plays the level loop headless for SOAK_MINUTES and reports the memory it holds.
SOAK_MINUTES ?= 10
soak: game
	python3 tests/stress/soak.py $(BUILD)/encore --minutes $(SOAK_MINUTES)

# The whole tree, tests and benchmarks too, with clang's warnings.
clang-check: setup
	cmake -S . -B build-clang -DCMAKE_CXX_COMPILER=clang++ -DENCORE_TESTS=ON -DENCORE_BENCH=ON
	cmake --build build-clang -j $(JOBS)

# BENCH_BASE=path/to/an/older/encore times that binary's start-up side by side.
BENCH_BASE ?=
bench: setup
	$(call enable_option,ENCORE_BENCH)
	cmake --build $(BUILD) -j $(JOBS) --target encore encore_benchmarks
	@# bench_window needs a window: without a display it runs on a virtual one.
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; \
	  if [ "$${b##*/}" = bench_window ] && [ -z "$${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; \
	  then xvfb-run -a -s "-screen 0 1920x1080x24" $$b; else $$b; fi; done
	@echo "== bench/frame_instructions.sh"; bash bench/frame_instructions.sh $(BUILD)
	@echo "== bench/startup.py"; python3 bench/startup.py $(BUILD)/encore $(if $(BENCH_BASE),--base $(BENCH_BASE))

# libFuzzer harnesses for every reader (tests/fuzz), run side by side for
# FUZZ_SECONDS each from the shipped assets, the test fixtures and tests/fuzz/seeds.
fuzz-build:
	@bash scripts/setup.sh --sanitizers
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
		-DCMAKE_CXX_FLAGS="$(FUZZ_FLAGS)" -DENCORE_FUZZ=ON -DENCORE_TESTS=OFF -DENCORE_BENCH=OFF \
		-DENCORE_WERROR=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

fuzz: fuzz-build
	@FUZZ_BUILD=$(FUZZ_BUILD) FUZZ_SECONDS=$(FUZZ_SECONDS) bash scripts/fuzz.sh

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize:
	@bash scripts/setup.sh --sanitizers
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
		-DCMAKE_CXX_FLAGS="$(SANITIZE_FLAGS)" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
		-DENCORE_TESTS=ON -DENCORE_BENCH=OFF -DENCORE_WERROR=OFF
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && \
		LD_PRELOAD="$(MESA_LIBS)" \
		ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
		LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitize/lsan.supp:print_suppressions=0 \
		UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --output-on-failure -j $(JOBS)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

# The web build: the game as a page (index.html, encore.js/.wasm/.data) in
# build-web/. Its own set-up installs Emscripten, Chromium and the test's npm
# packages; the libraries it builds with emcc are cached in ~/.cache/encore-web.
WEB_BUILD ?= build-web
WEB_PORT ?= 8080

web-setup: setup
	@bash scripts/setup-web.sh

web: web-setup
	@JOBS=$(JOBS) bash scripts/web-build.sh $(WEB_BUILD)

web-run: web
	@echo "Encore is at http://127.0.0.1:$(WEB_PORT)/ (Ctrl+C stops the server)"
	@python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(WEB_BUILD)

# Plays the page in Chromium at phone sizes, by touch, and reads the game's state.
web-test: web
	node tests/web/play.mjs $(WEB_BUILD)

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD) $(SANITIZE_BUILD)
