# SPDX-FileCopyrightText: 2026 The swarm developers
# SPDX-License-Identifier: MIT
# Shortcuts over the CMake presets. Every target installs what is missing first.
JOBS ?= $(shell nproc)

.PHONY: all deps build run test check package dist clean

all: build

deps:
	scripts/install-deps all

build: deps
	cmake --preset dev
	cmake --build --preset dev -j $(JOBS)

# The program alone, with only what running it needs (build-run/).
run:
	scripts/install-deps run
	cmake --preset run
	cmake --build --preset run -j $(JOBS)
	scripts/run build-run/swarm

# The suite makes the Debian package afresh itself, before the tests that read it.
test: build
	ctest --preset dev -j $(JOBS)

# Format, clang-tidy on src/, and the suite under the sanitizers.
check: build
	JOBS=$(JOBS) scripts/check

# CPack gives the package's own members the modes the umask leaves; 022 is
# what dpkg-deb would write, whatever the caller's umask.
package: build
	umask 022 && cpack --preset dev

# The committed tree as build/swarm-<version>.tar.gz.
dist: build
	cmake --build --preset dev --target dist

clean:
	rm -rf build build-run build-release build-debug build-asan

# Release build; runs swarm against its baseline on a private Xvfb, prints one
# table, checks the targets and writes build-release/bench/record.json. Each
# figure is compared with PREVIOUS, by default the record of the last run.
PREVIOUS ?= build-release/bench/record.json
.PHONY: bench
bench: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	build-release/bench/swarm_bench --previous $(PREVIOUS)
