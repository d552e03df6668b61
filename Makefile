# Entry points: `make` builds, `make run` plays, `make test` runs every test.
JOBS  ?= $(shell nproc)
BUILD ?= build
SAN   ?= build-san
# The web build: a folder inside the source tree (its toolchain sees the tree at /vinefall).
WEB   ?= build-web
PORT  ?= 8080

.PHONY: all build run test deps bench fuzz lint format clean coupons web web-serve test-web bench-web

all: build

deps:
	@./scripts/install-deps

build:
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)

run: deps build
	./$(BUILD)/vinefall $(ARGS)

# Tests run in a sanitizer build (address and undefined behaviour). The benchmarks are built there
# too, not run, so that a change that breaks them does not land unseen.
test: deps
	@cmake -S . -B $(SAN) -DCMAKE_BUILD_TYPE=Debug -DVF_SANITIZE=ON -DVF_BUILD_BENCH=ON >/dev/null
	@cmake --build $(SAN) -j$(JOBS)
	cd $(SAN) && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ctest --output-on-failure -j$(JOBS)

# The page: the toolchain and libraries are made once (scripts/web-sdk), the assets come from the
# desktop build's generators.
web: deps
	@VF_WEB_DIR=$(WEB) ./scripts/web-sdk ensure
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j$(JOBS) --target vf_data_assets vf_art vf_sound
	@./scripts/web-assets $(BUILD)/assets $(WEB)/assets
	@VF_WEB_DIR=$(WEB) ./scripts/web-sdk run "emcmake cmake -S /vinefall -B /vinefall/$(WEB)/cmake \
	  -DCMAKE_BUILD_TYPE=Release -DVF_BUILD_TESTS=OFF -DVF_BUILD_BENCH=OFF \
	  -DVF_WEB_ASSETS=/vinefall/$(WEB)/assets -DVF_WEB_PAGE_DIR=/vinefall/$(WEB) >/dev/null && \
	  cmake --build /vinefall/$(WEB)/cmake -j$(JOBS)"
	@./scripts/web-size $(WEB)

web-serve:
	./scripts/web-serve $(WEB) $(PORT)

# The page in Debian's Chromium, headless, with touch (make web first).
test-web:
	@./tests/web/run $(WEB)

# A deep run's frame cost in the page against the desktop build (make web first).
bench-web: build
	@[ -d tests/web/node_modules/puppeteer-core ] || \
	  (cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --ignore-scripts)
	node bench/web/frame_cost.mjs $(WEB) $(BUILD)/vinefall

# Fuzz targets in a clang build (build-fuzz/): every target FUZZ_TIME seconds, FUZZ_JOBS at once.
FUZZ_TIME ?= 120
FUZZ_JOBS ?= 4
fuzz: deps
	@cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DVF_FUZZ=ON -DVF_BUILD_TESTS=OFF -DVF_BUILD_BENCH=OFF >/dev/null
	@cmake --build build-fuzz --target vf_fuzz_all -j$(JOBS)
	@FUZZ_JOBS=$(FUZZ_JOBS) ./scripts/fuzz $(FUZZ_TIME)

# The coupon service on https://localhost:8443 with a local certificate and a WELCOME coupon.
coupons: deps build
	@BUILD=$(BUILD) ./scripts/coupon-service-local

bench: deps build
	./$(BUILD)/vf_bench $(ARGS)

lint: build
	@git ls-files '*.cpp' '*.h' | grep -E '^src/' | xargs clang-tidy -p $(BUILD) --quiet

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(SAN) build-fuzz
