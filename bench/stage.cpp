// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
#include "stage.h"

#include <sys/personality.h>

#include "bench/machine.h"
#include "bench/settings.h"
#include "failure.h"
#include "harness/running_swarm.h"

const Program &swarmProgram() {
    static const Program program = {builtSwarm, "swarm"};
    return program;
}

const Program &baselineProgram() {
    static const Program program = {BASELINE_EXECUTABLE, "baseline"};
    return program;
}

Window Lane::windowOf(pid_t pid, const Program &program, std::chrono::seconds timeout) {
    const Window window = x_.waitForWindow(pid, timeout);
    if (window == None) {
        fail(program.name + "'s window is not to be found");
    }
    return window;
}

void Lane::resize(Window window, WindowSize size, const Program &program) {
    if (!(size == openingSize)) {
        x_.resize(window, static_cast<unsigned>(size.width), static_cast<unsigned>(size.height));
        x_.sync();
    }
    const WindowGeometry geometry = x_.geometry(window);
    if (geometry.width != size.width || geometry.height != size.height) {
        fail(program.name + "'s window did not take the size " + std::to_string(size.width) +
             " × " + std::to_string(size.height));
    }
}

void Lane::pointAtSwarmCentre() {
    x_.movePointer(599, 399);
    x_.movePointer(600, 400);
    x_.sync();
}

Stage::Stage(std::size_t lanes) {
    // Runs may go side by side, each lane's connection in a thread of its own.
    XInitThreads();
    // Every program started from here on gets the same address layout at each
    // start, so the hash tables in the libraries, keyed by addresses, probe
    // alike in every run and the counts repeat.
    personality(ADDR_NO_RANDOMIZE);
    for (std::size_t i = 0; i < lanes; ++i) {
        lanes_.push_back(std::make_unique<Lane>());
    }
    machine_ = describeMachine(firstLane().x().display());
}
