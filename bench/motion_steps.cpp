// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// Takes the model's steps the way the running program does, from the state it
// starts in, and ends: a whole process for a counter to count, so that the
// difference of two runs of different lengths is the cost of one call.
//
// Usage: motion_steps advance|seed CALLS
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "swarm/swarm.h"

int main(int argc, char **argv) {
    const bool advance = argc == 3 && std::strcmp(argv[1], "advance") == 0;
    const bool seed = argc == 3 && std::strcmp(argv[1], "seed") == 0;
    if (!advance && !seed) {
        std::fprintf(stderr, "usage: motion_steps advance|seed CALLS\n");
        return EXIT_FAILURE;
    }
    const unsigned long long calls = std::strtoull(argv[2], nullptr, 10);
    setPointer(600, 400);
    seedSwarmWith(1);
    for (unsigned long long call = 0; call < calls; ++call) {
        if (advance) {
            advanceSwarm();
        } else {
            seedSwarm();
        }
    }
    return EXIT_SUCCESS;
}
