# The two commands a new reader needs: `make run` and `make test`.
# Each one installs what is missing, configures and builds first.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: setup configure build run test stress soak bench clang-check format clean \
        web-setup web web-run web-test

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
	rm -rf $(BUILD)
