# make run     — installs what building needs, builds and opens the window
# make test    — also installs what the tests need, builds and runs every test, also under the sanitizers
# make install — installs the programs and the library under PREFIX (default /usr/local), inside DESTDIR if set
# make deb     — builds the Debian packages kavrel and libkavrel-dev in build-deb/
# make format  — applies the one code style (.clang-format) to the whole tree
SHELL := /bin/bash
BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
DEB_DIR ?= build-deb
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: all deps deps-test deps-deb deps-bench deps-fuzz build run test test-unit test-sanitize test-long \
	install deb bench fuzz format clean

all: build

deps:
	@scripts/install-deps.sh run
deps-test:
	@scripts/install-deps.sh run test deb
deps-deb:
	@scripts/install-deps.sh run deb
deps-bench:
	@scripts/install-deps.sh run bench
deps-fuzz:
	@scripts/install-deps.sh run fuzz

build: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@scripts/run-window.sh $(BUILD_DIR)/app/kavrel

test: test-unit test-sanitize

test-unit: deps-test build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -LE long -j $(JOBS)

test-sanitize: deps-test
	@cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=Debug -DKAVREL_SANITIZE=ON -DKAVREL_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(SANITIZE_DIR) -j $(JOBS)
	ctest --test-dir $(SANITIZE_DIR) --output-on-failure -LE long -j $(JOBS)

test-long: deps-test build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -L long -j $(JOBS)

# The build tree keeps the prefix it was configured with; PREFIX here sets it.
install: build
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)
	DESTDIR=$(DESTDIR) cmake --install $(BUILD_DIR)

# A release build of the programs under /usr with all of Debian's hardening flags,
# sharing the system's C++ runtime as Debian wants.
deb: export DEB_BUILD_MAINT_OPTIONS = hardening=+all
deb: deps-deb
	@cmake -S . -B $(DEB_DIR) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
	  -DKAVREL_BUILD_TESTS=OFF -DKAVREL_BUILD_BENCH=OFF -DKAVREL_STATIC_CXX_RUNTIME=OFF \
	  -DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CXXFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)" \
	  -DCMAKE_MODULE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)" >/dev/null
	@cmake --build $(DEB_DIR) -j $(JOBS)
	@cd $(DEB_DIR) && cpack -G DEB
	@ls $(DEB_DIR)/*.deb

bench: deps-bench build
	@bench/run.sh $(BUILD_DIR)

fuzz: deps-fuzz
	@scripts/fuzz.sh

# One style for every C++ file of the tree (.clang-format).
format:
	@scripts/install-deps.sh format
	@git ls-files '*.cpp' '*.h' '*.h.in' | xargs clang-format -i

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(DEB_DIR) build-fuzz
