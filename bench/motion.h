// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The model's cost per call: the motion step the program takes before every
// frame, and seeding every tilt, which it does once at start-up.
#pragma once

#include <cstdint>

class Counter;

enum class ModelCall { advanceSwarm, seedSwarm };

// The instructions of a whole run of bench/motion_steps making `calls` calls,
// counted by `counter`.
double countModelCalls(const Counter &counter, ModelCall call, std::uint64_t calls);

// Nanoseconds per call, the medians of Google Benchmark's repetitions
// (bench/motion_bench).
struct ModelTimes {
    double advanceNanoseconds = 0;
    double seedNanoseconds = 0;
};
ModelTimes timeModelCalls();
