// SPDX-FileCopyrightText: 2026 The swarm developers
// SPDX-License-Identifier: MIT
// The model's cost per call: one motion step, and seeding every tilt. Besides
// the time, each reports the user-space instructions it retires per call
// ("instructions"), counted by the kernel, where the counters can be opened.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "harness/instruction_counter.h"
#include "swarm/swarm.h"

namespace {

// Counts from its construction, over the benchmark's loop, and reports the
// instructions per iteration as the benchmark's "instructions" counter.
class CountedLoop {
public:
    explicit CountedLoop(benchmark::State &state) : state_(state), start_(counter_.read()) {}
    ~CountedLoop() {
        if (counter_.isOpen()) {
            state_.counters["instructions"] = benchmark::Counter(
                static_cast<double>(counter_.read() - start_), benchmark::Counter::kAvgIterations);
        }
    }
    CountedLoop(const CountedLoop &) = delete;
    CountedLoop &operator=(const CountedLoop &) = delete;

private:
    benchmark::State &state_;
    const InstructionCounter counter_{0};
    const std::uint64_t start_;
};

// From the state a running program starts in: the phase then grows as it would.
void BM_advanceSwarm(benchmark::State &state) {
    swarm = SwarmState{};
    setPointer(600, 400);
    seedSwarmWith(1);
    const CountedLoop counted(state);
    for (auto _ : state) {
        advanceSwarm();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_advanceSwarm);

void BM_seedSwarm(benchmark::State &state) {
    const CountedLoop counted(state);
    for (auto _ : state) {
        seedSwarm();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_seedSwarm);

} // namespace

BENCHMARK_MAIN();
