# Shortcuts over the CMake presets. Every target installs what is missing first.
JOBS ?= $(shell nproc)

.PHONY: all deps build run test check clean

all: build

deps:
	scripts/install-deps

build: deps
	cmake --preset dev
	cmake --build --preset dev -j $(JOBS)

run: build
	scripts/run build/swarm

test: build
	ctest --preset dev -j $(JOBS)

# Format, clang-tidy on src/, and the suite under the sanitizers.
check: build
	JOBS=$(JOBS) scripts/check

clean:
	rm -rf build build-release build-debug build-asan
