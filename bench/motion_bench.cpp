// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The model's time per call: one motion step, and seeding every tilt. Their
// instructions per call are counted apart, over whole runs of motion_steps.
#include <benchmark/benchmark.h>

#include "swarm/swarm.h"

namespace {

// From the state a running program starts in: the phase then grows as it would.
void BM_advanceSwarm(benchmark::State &state) {
    swarm = SwarmState{};
    setPointer(600, 400);
    seedSwarmWith(1);
    for ([[maybe_unused]] auto _ : state) {
        advanceSwarm();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_advanceSwarm);

void BM_seedSwarm(benchmark::State &state) {
    for ([[maybe_unused]] auto _ : state) {
        seedSwarm();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_seedSwarm);

} // namespace

BENCHMARK_MAIN();
