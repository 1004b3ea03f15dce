# SPDX-FileCopyrightText: 2026 The cubeswarm developers
# SPDX-License-Identifier: MIT
# Shortcuts over the CMake presets. Every target that builds installs what is
# missing first.
# Each target's "## " line is what `make help` prints.
JOBS ?= $(shell nproc)

.PHONY: all deps build run test check windows test-windows web run-web test-web package dist release clean help

## all       the same as build
all: build

## deps      install the Debian packages that are missing (scripts/install-deps)
deps:
	scripts/install-deps all

## build     configure and build the dev preset into build/
build: deps
	cmake --preset dev
	cmake --build --preset dev -j $(JOBS)

## run       install what running cubeswarm needs, build it alone (build-run/) and start it;
##           with no display, save a picture of it instead
run:
	scripts/install-deps run
	cmake --preset run
	cmake --build --preset run -j $(JOBS)
	scripts/run build-run/cubeswarm

## test      build and run the whole suite
# The suite makes the Debian package afresh itself, before the tests that read it.
test: build
	ctest --preset dev -j $(JOBS)

## check     reuse, clang-format, clang-tidy, include-what-you-use, the distribution checks,
##           the sanitizer suite
# It configures the builds of a Windows program's tests and of the web page
# too, which need those builds' tools.
check: build
	scripts/install-deps windows
	scripts/install-deps web
	JOBS=$(JOBS) scripts/check

## package   the Debian source and binary packages from debian/, in build/
##           (build/cubeswarm_<version>-<revision>_<architecture>.deb and the .dsc beside it)
# The build and its tests take JOBS jobs, unless DEB_BUILD_OPTIONS says.
package: deps
	DEB_BUILD_OPTIONS="parallel=$(JOBS) $$DEB_BUILD_OPTIONS" scripts/build-package build

## dist      the committed tree but debian/ as build/cubeswarm-<version>.tar.gz
dist: build
	cmake --build --preset dev --target dist

## release   every download of the last commit, its Debian source package, SHA256SUMS, bill of
##           materials and notes, signed with CUBESWARM_SIGNING_KEY=<fingerprint> if given,
##           checked, in build-release/cubeswarm-<version>/ (scripts/release; root or sudo);
##           scripts/check-release makes it again in a fresh Debian 12 root and compares
release: deps
	scripts/install-deps windows
	scripts/install-deps web
	JOBS=$(JOBS) scripts/release

## clean     remove every build folder
# The folders are the presets' binaryDir entries.
clean:
	rm -rf $(shell sed -n 's|.*"binaryDir": *"$${sourceDir}/\([^"]*\)".*|\1|p' CMakePresets.json)

## check-arch  cubeswarm and its model suite cross-built for each of ARCH (armhf, "arm64 s390x")
##           in one root of RELEASE (bookworm unless given), the suite and the program tests on
##           Xvfb run with each program under qemu-user (scripts/check-arch; as root or through sudo)
.PHONY: check-arch
check-arch:
	@[ -n "$(ARCH)" ] || { echo 'make check-arch ARCH=armhf [RELEASE=trixie]' >&2; exit 2; }
	scripts/check-arch $(ARCH)

## check-ports the package built with its Xvfb suite, lintian-checked and its autopkgtest
##           passed in roots of each of Debian's other architectures, Debian 12 and 13, under
##           qemu-user, several side by side (scripts/check-ports; as root or through sudo)
.PHONY: check-ports
check-ports:
	scripts/check-ports

## windows   cubeswarm cross-built for 64-bit Windows with mingw-w64:
##           build-windows/cubeswarm-<version>-windows-x86_64.zip (scripts/build-windows)
windows:
	JOBS=$(JOBS) scripts/build-windows

## test-windows  make windows, then under wine: the model's suite and the checks of the .exe
##           and the zip; and the program tests, built here, against the zip's cubeswarm.exe
test-windows: windows deps
	ctest --preset windows -j $(JOBS)
	cmake --preset windows-program-tests
	cmake --build --preset windows-program-tests -j $(JOBS)
	ctest --preset windows-program-tests -j $(JOBS)

## web       cubeswarm as a web page, built with Debian's emscripten:
##           build-web/cubeswarm-<version>-web/index.html and its zip (scripts/build-web)
web:
	JOBS=$(JOBS) scripts/build-web

## run-web   make web, then serve the page on 127.0.0.1 at a free port and open it
##           in the default browser where there is a display (scripts/run-web)
run-web: web
	scripts/run-web

## test-web  make web, then the model's suite in WebAssembly under node (ctest --preset web)
##           and the page's tests in Chromium and Firefox ESR, headless, with the native
##           builds they compare with (ctest --preset browser-tests)
test-web: web
	ctest --preset web -j $(JOBS)
	scripts/install-deps web
	cmake --preset browser-tests
	cmake --build --preset browser-tests -j $(JOBS)
	ctest --preset browser-tests -j $(JOBS)

# Release build; runs cubeswarm against its baseline on a private Xvfb, prints one
# table, checks the targets and writes build-release/bench/record.json. Each
# figure is compared with PREVIOUS, by default the record of the last run.
# Then the web page (make web) in headless Chromium on two processors, with the
# browser tests' puppeteer-core: its own table, compared with the last run's
# build-release/bench/web-record.json, which it then replaces.
PREVIOUS ?= build-release/bench/record.json
WEB_PAGE = build-web/cubeswarm-$(shell scripts/project-version)-web/index.html
.PHONY: bench
## bench     the benchmark (release build), then the web page's figures in headless Chromium;
##           PREVIOUS=record.json to compare with
bench: deps web
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	build-release/bench/bench_checks --gtest_brief=1
	build-release/bench/cubeswarm_bench --previous $(PREVIOUS)
	cmake --preset browser-tests
	cmake --build --preset browser-tests --target browser_test_modules
	taskset -c 0,1 env CUBESWARM_NODE_MODULES=$(CURDIR)/build-browser-tests/tests/web/node/node_modules \
	    node bench/web_bench.mjs $(WEB_PAGE) build-release/bench/web-record.json

## help      this list
help:
	@sed -n 's/^## //p' $(MAKEFILE_LIST)
