// SPDX-FileCopyrightText: 2026 The swarm developers
// SPDX-License-Identifier: MIT
// The model's cost per call: one motion step, and seeding every tilt.
#include <benchmark/benchmark.h>

#include "swarm/swarm.h"

namespace {

// From the state a running program starts in: the phase then grows as it would.
void BM_advanceSwarm(benchmark::State &state) {
    swarm = SwarmState{};
    setPointer(600, 400);
    seedSwarmWith(1);
    for (auto _ : state) {
        advanceSwarm();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_advanceSwarm);

void BM_seedSwarm(benchmark::State &state) {
    for (auto _ : state) {
        seedSwarm();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_seedSwarm);

} // namespace

BENCHMARK_MAIN();
