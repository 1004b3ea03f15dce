// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// Runs the real cubeswarm executable and the baseline on private Xvfb servers and
// prints one table. The main figures are exact: the instructions one frame
// costs each program with llvmpipe drawing in the calling thread, start-up to
// the first frame, and the motion step per call, counted by the kernel's
// hardware counter where the machine has one and by cachegrind where it has
// not. Beside them: frame rates, CPU time per frame, start-up time and peak
// resident size from timed turns, and the motion step's time per call. Checks
// its targets, writes a JSON record of the run under the build folder, and
// shows the change of every figure against a previous record.
//
// Usage: cubeswarm_bench [--previous RECORD]
// Exit status: 0 when every target is met, 2 when one is missed, 3 when no
// counter could be had, so that no exact target was judged, 1 when the
// benchmark itself could not run.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "bench/settings.h"
#include "counters.h"
#include "failure.h"
#include "harness/processors.h"
#include "measure.h"
#include "record.h"
#include "report.h"
#include "stage.h"

namespace {

using nlohmann::json;

struct Options {
    std::string previousPath;     // where the previous record was looked for, or ""
    std::optional<json> previous; // the record found there
};

Options parseOptions(int argc, char **argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--previous" && i + 1 < argc) {
            options.previousPath = argv[++i];
        } else {
            fail("usage: cubeswarm_bench [--previous RECORD]");
        }
    }
    // Read now: the run may write its own record over it.
    if (!options.previousPath.empty()) {
        options.previous = readRecord(options.previousPath);
    }
    return options;
}

// One lane where the counter's runs go one at a time or there is no counter,
// else one per processor.
std::size_t lanesFor(const Counter *counter) {
    return counter != nullptr && counter->plan().sideBySide
               ? static_cast<std::size_t>(usableProcessors())
               : 1;
}

std::string whyNoCounter(const CounterChoice &counting) {
    std::string why = "no counter";
    for (const std::string &passedOver : counting.passedOver) {
        why += "; " + passedOver;
    }
    return why;
}

} // namespace

int main(int argc, char **argv) {
    try {
        const Options options = parseOptions(argc, argv);

        const CounterChoice counting = chooseCounter();
        const Counter *counter = counting.counter.get();
        Stage stage(lanesFor(counter));

        const Measurements measured = measure(stage, counter);

        printMethod(counting, stage.lanes().size(), measured.leftOut);
        printTable(measured.figures);

        const json record =
            makeRecord(stage.machine(), counter, stage.lanes().size(), measured.figures);
        writeRecord(record, BENCH_RECORD);

        const std::string noCounter = whyNoCounter(counting);
        std::vector<Judgement> judgements = judgeCounts(measured.figures, counter, noCounter);

        std::optional<RecordComparison> comparison;
        if (options.previous) {
            comparison = compareRecords(*options.previous, measured.figures,
                                        counter != nullptr ? counter->name() : "");
            printChanges(*comparison, *options.previous, record, options.previousPath);
        }
        judgements.push_back(judgeChange(comparison,
                                         options.previousPath.empty()
                                             ? "no previous record given"
                                             : "no previous record at " + options.previousPath,
                                         counter, noCounter));
        printJudgements(judgements);
        std::printf("\nrecord: %s\n", BENCH_RECORD);
        return exitStatus(judgements, counter);
    } catch (const BenchFailure &failure) {
        std::fprintf(stderr, "cubeswarm_bench: %s\n", failure.what());
        return EXIT_FAILURE;
    }
}
