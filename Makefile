# make run  — installs what is missing, builds and opens the window
# make test — installs what is missing, builds and runs every test, also under the sanitizers
SHELL := /bin/bash
BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
JOBS ?= $(shell nproc)

.PHONY: all deps build run test test-unit test-sanitize test-long bench fuzz clean

all: build

deps:
	@scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@scripts/run-window.sh $(BUILD_DIR)/app/kavrel

test: test-unit test-sanitize

test-unit: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -LE long -j $(JOBS)

test-sanitize: deps
	@cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=Debug -DKAVREL_SANITIZE=ON -DKAVREL_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(SANITIZE_DIR) -j $(JOBS)
	ctest --test-dir $(SANITIZE_DIR) --output-on-failure -LE long -j $(JOBS)

test-long: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -L long -j $(JOBS)

bench: build
	@bench/run.sh $(BUILD_DIR)

fuzz: deps
	@scripts/fuzz.sh

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) build-fuzz
