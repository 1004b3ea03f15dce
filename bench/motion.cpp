// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
#include "motion.h"

#include <chrono>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "bench/counters.h"
#include "failure.h"
#include "harness/child_process.h"
#include "settings.h"

using nlohmann::json;

double countModelCalls(const Counter &counter, ModelCall call, std::uint64_t calls) {
    // The arguments are the executable, the name it is run under, then the mode and number of
    // calls that motion_steps reads.
    const auto run = counter.start(
        {MOTION_STEPS_EXECUTABLE,
         "motion_steps",
         {call == ModelCall::advanceSwarm ? "advance" : "seed", std::to_string(calls)},
         {}});
    const auto status = run->process().waitForExit(counter.plan().runTimeout);
    // An empty status, where no exit was seen within the time limit, fails just as a non-zero one
    // does.
    if (!status || *status != 0) {
        fail("motion_steps failed: " + run->standardError());
    }
    // This includes the process's own start and first seeding; marginalCosts removes them by
    // subtracting a shorter run.
    return run->instructions();
}

ModelTimes timeModelCalls() {
    ChildProcess bench(MOTION_BENCH_EXECUTABLE,
                       {"motion_bench", "--benchmark_format=json",
                        "--benchmark_repetitions=" + std::to_string(motionRepetitions),
                        "--benchmark_report_aggregates_only=true"});
    const auto status = bench.waitForExit(std::chrono::minutes(5));
    if (!status || *status != 0) {
        fail("motion_bench failed: " + bench.standardError());
    }
    // With exceptions turned off, malformed output gives a discarded value, so the failure below
    // can quote the report.
    const json report = json::parse(bench.standardOutput(), nullptr, false);
    if (report.is_discarded() || !report.contains("benchmarks")) {
        fail("motion_bench's report is not the JSON expected:\n" + bench.standardOutput());
    }
    ModelTimes times;
    for (const json &entry : report["benchmarks"]) {
        // Means and deviations are passed over, and requiring nanoseconds means that no value
        // needs converting.
        if (entry.value("aggregate_name", "") != "median" || entry.value("time_unit", "") != "ns") {
            continue;
        }
        // The run name lacks the "_median" suffix that the entry's full name carries, so it can be
        // matched exactly.
        const std::string name = entry.value("run_name", "");
        const double nanoseconds = entry.value("real_time", 0.0);
        if (name == "BM_advanceSwarm") {
            times.advanceNanoseconds = nanoseconds;
        } else if (name == "BM_seedSwarm") {
            times.seedNanoseconds = nanoseconds;
        }
    }
    // Zero is the initial value, so this catches either benchmark missing from the report.
    if (times.advanceNanoseconds == 0 || times.seedNanoseconds == 0) {
        fail("no medians in motion_bench's report:\n" + bench.standardOutput());
    }
    return times;
}
