// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
#include "measure.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <utility>

#include "bench/counters.h"
#include "bench/record.h"
#include "bench/stage.h"
#include "motion.h"
#include "settings.h"

namespace {

std::string frameRateKey(WindowSize size) { return "frames_per_second_" + sizeKey(size); }

// The order is relied on throughout: index 0 is cubeswarm and index 1 the baseline, in the costs,
// in the jobs of a start-up figure and in the timed turns. Swapping them would swap the columns
// without any error.
const std::vector<const Program *> &bothPrograms() {
    static const std::vector<const Program *> programs = {&cubeswarmProgram(), &baselineProgram()};
    return programs;
}

// One count per program in `programs` and per repeat, each from the
// difference of a long and a short run over the difference of their lengths.
// Every run goes side by side; with one lane, repeat by repeat, each
// program's short run and then its long run.
using Count = std::function<double(std::size_t program, std::uint64_t length, Lane &lane)>;
std::vector<std::vector<double>> marginalCosts(Stage &stage, std::size_t programs, int repeats,
                                               RunLengths lengths, const Count &count) {
    std::vector<Job> jobs;
    for (int repeat = 0; repeat < repeats; ++repeat) {
        for (std::size_t program = 0; program < programs; ++program) {
            for (const std::uint64_t length : {lengths.shortRun, lengths.longRun}) {
                // The program and length are copied because the loops move on before the job runs.
                // The count is held by reference, which is enough because the jobs are run before
                // this function returns.
                jobs.emplace_back(
                    [&count, program, length](Lane &lane) { return count(program, length, lane); });
            }
        }
    }
    // The results are read back by position, so the loops that consume them below must nest in the
    // same order as those that queued the jobs.
    const std::vector<double> counts = sideBySide(stage, jobs);
    std::vector<std::vector<double>> costs(programs);
    // The long run must be longer than the short one, as this difference is unsigned and then
    // divides. What both runs share, such as start-up, cancels out: 1,500 for 10 frames and 2,500
    // for 30 give 1,000 / 20 = 50 per frame.
    const auto span = static_cast<double>(lengths.longRun - lengths.shortRun);
    auto run = counts.begin();
    for (int repeat = 0; repeat < repeats; ++repeat) {
        for (std::vector<double> &programCosts : costs) {
            // Each program takes two neighbouring results, short then long. With two programs, the
            // second repeat of the first program reads counts 4 and 5.
            programCosts.push_back((run[1] - run[0]) / span);
            run += 2;
        }
    }
    return costs;
}

// A figure without values: how the table shows it and sets it against the
// baseline, and the counter that makes it, exactly or not; with no counter,
// it is timed or read.
Figure newFigure(std::string key, std::string label, double shownUnit, int decimals,
                 AgainstBaseline against, const Counter *counter = nullptr, bool exact = false) {
    Figure figure;
    figure.key = std::move(key);
    figure.label = std::move(label);
    figure.shownUnit = shownUnit;
    figure.decimals = decimals;
    figure.against = against;
    figure.exact = exact;
    // An empty name marks a figure as timed or read; the record then leaves the counter out, and a
    // comparison matches on that.
    figure.countedBy = counter != nullptr ? counter->name() : "";
    return figure;
}

void progress(const Figure &figure) {
    std::fprintf(stderr, "%s: cubeswarm %s, baseline %s\n", figure.label.c_str(),
                 shown(figure, median(figure.cubeswarm)).c_str(),
                 figure.baseline.empty() ? "-" : shown(figure, median(figure.baseline)).c_str());
}

// One run of each program, which fills the shader cache for this counter's CPU.
void warmUp(Stage &stage, const Counter &counter) {
    std::fprintf(stderr, "counted runs by %s: warm-up pair, filling the shader cache\n",
                 counter.name().c_str());
    std::vector<Job> jobs;
    for (const Program *program : bothPrograms()) {
        // The program pointer is copied since it changes with each pass of the loop; everything
        // else captured outlives the jobs, which run before this function returns.
        jobs.emplace_back([&, program](Lane &lane) {
            return countedRun(counter, lane, stage, *program, openingSize,
                              counter.plan().frames.shortRun, Drawing::callingThread,
                              Shaders::cached);
        });
    }
    // The counts are dropped: these runs matter only for the cache they leave to the later runs
    // with cached shaders.
    sideBySide(stage, jobs);
}

// The cost of one frame at `size`: exact with llvmpipe in the calling thread.
Figure workPerFrame(Stage &stage, const Counter &counter, WindowSize size, Drawing drawing) {
    // This one choice decides the key, the label, the decimals, the run lengths and the number of
    // pairs, so an exact figure and one with default threads never share an entry in the record.
    const bool exact = drawing == Drawing::callingThread;
    const CountingPlan &plan = counter.plan();
    // Values are kept in single instructions and only shown in thousands: 2,345,678 appears as
    // 2345.7 when exact and as 2346 with default threads.
    Figure figure = newFigure(exact ? exactWorkKey(size)
                                    : "default_threads_instructions_per_frame_" + sizeKey(size),
                              (exact ? "exact work per frame, k instructions, "
                                     : "work per frame, default threads, k instructions, ") +
                                  sizeLabel(size),
                              1e3, exact ? 1 : 0, AgainstBaseline::ratio, &counter, exact);
    // Default threads use their own lengths at every size. Only exact runs tell the sizes apart,
    // and they take the first entry of the size list as the smallest, so that entry must stay
    // first.
    const RunLengths lengths = !exact             ? defaultThreadRuns
                               : size == sizes[0] ? plan.framesAtSmallestSize
                                                  : plan.frames;
    // The lambda becomes a temporary Count that lives until this call returns, which covers the
    // jobs that refer to it.
    const auto costs =
        marginalCosts(stage, bothPrograms().size(), exact ? plan.pairs : defaultThreadPairs,
                      lengths, [&](std::size_t program, std::uint64_t frames, Lane &lane) {
                          return countedRun(counter, lane, stage, *bothPrograms()[program], size,
                                            frames, drawing, Shaders::cached);
                      });
    figure.cubeswarm = costs[0];
    figure.baseline = costs[1];
    progress(figure);
    return figure;
}

// Start-up to the first frame: a run that ends as its first swap returns.
Figure startUp(Stage &stage, const Counter &counter, Shaders shaders) {
    Figure figure =
        newFigure(shaders == Shaders::cached ? "startup_instructions" : "cold_startup_instructions",
                  shaders == Shaders::cached
                      ? "start-up to first frame, M instructions"
                      : "start-up to first frame without a shader cache, M instructions",
                  1e6, 2, AgainstBaseline::ratio, &counter, true);
    std::vector<Job> jobs;
    for (int repeat = 0; repeat < counter.plan().pairs; ++repeat) {
        for (const Program *program : bothPrograms()) {
            jobs.emplace_back([&, program](Lane &lane) {
                // A run of one frame is counted whole, not as a difference of two lengths, because
                // the fixed cost that marginalCosts cancels is what this figure is after.
                return countedRun(counter, lane, stage, *program, openingSize, 1,
                                  Drawing::callingThread, shaders);
            });
        }
    }
    const std::vector<double> counts = sideBySide(stage, jobs);
    // The jobs were queued in pairs, so even results are cubeswarm's and odd ones the baseline's:
    // with three pairs, 0, 2 and 4 against 1, 3 and 5.
    for (std::size_t job = 0; job < counts.size(); ++job) {
        (job % 2 == 0 ? figure.cubeswarm : figure.baseline).push_back(counts[job]);
    }
    progress(figure);
    return figure;
}

// The instructions of one call of the model, with its calls into the maths
// library; the motion step's against cubeswarm's exact frame at the opening size.
Figure modelCallWork(Stage &stage, const Counter &counter, ModelCall call,
                     const std::vector<Figure> &figures) {
    const bool advance = call == ModelCall::advanceSwarm;
    Figure figure = newFigure(advance ? motionStepKey : "seed_swarm_instructions",
                              advance ? "advanceSwarm, instructions per call"
                                      : "seedSwarm, instructions per call",
                              1, 0, AgainstBaseline::none, &counter, true);
    // The model is counted as a single program, so only the first row of costs exists and the
    // baseline stays empty. The lane goes unused, since countModelCalls takes none.
    figure.cubeswarm = marginalCosts(stage, 1, counter.plan().pairs, counter.plan().motionCalls,
                                     [&](std::size_t, std::uint64_t calls, Lane &) {
                                         return countModelCalls(counter, call, calls);
                                     })[0];
    // The exact frame at the opening size must already be in the list when the motion step is
    // counted, because the pointer is followed without a test. For seeding it is never followed.
    // It points into the vector and is used up before the caller appends the new figure.
    const Figure *frame = findFigure(figures, exactWorkKey(openingSize));
    // As an example, 30,000 instructions per step against 6,000,000 per frame give 0.005, which
    // reads "0.500 %".
    figure.note = !advance ? "once, at start-up"
                           : percent(median(figure.cubeswarm) / median(frame->cubeswarm), 3) +
                                 " of cubeswarm's exact frame at " + sizeLabel(openingSize);
    progress(figure);
    return figure;
}

// Timed turns in pairs (cubeswarm, baseline, cubeswarm, baseline ...) at every size,
// one at a time, after a warm-up pair that fills the shader cache for the
// machine's own CPU.
void timedTurns(Stage &stage, std::vector<Figure> &figures) {
    std::fprintf(stderr, "timed turns: warm-up pair\n");
    for (const Program *program : bothPrograms()) {
        timedTurn(stage.firstLane(), stage, *program, openingSize);
    }
    // Start-up is gathered over the turns at every size into one figure, which is why it is made
    // outside the loop over the sizes.
    Figure startup = newFigure("startup_milliseconds", "start-up to first frame, ms", 1, 1,
                               AgainstBaseline::ratio);
    // The three kinds are collected apart so that the table lists all frame rates together, then
    // all CPU times, then all memory peaks, instead of mixing them size by size.
    std::vector<Figure> rates;
    std::vector<Figure> cpu;
    std::vector<Figure> memory;
    for (const WindowSize size : sizes) {
        Figure rate = newFigure(frameRateKey(size), "frames per second, " + sizeLabel(size), 1, 0,
                                AgainstBaseline::ratio);
        // The values stay in seconds and are divided by 1e-6 when shown, so 0.0025 s appears as
        // 2500 µs.
        Figure time = newFigure("default_threads_cpu_seconds_per_frame_" + sizeKey(size),
                                "CPU time per frame, default threads, µs, " + sizeLabel(size), 1e-6,
                                0, AgainstBaseline::ratio);
        Figure peak = newFigure("peak_resident_mebibytes_" + sizeKey(size),
                                "peak resident size, MiB, " + sizeLabel(size), 1, 1,
                                AgainstBaseline::difference);
        // Alternating the programs spreads a slow drift of the machine over both, and leaves the
        // values at the same index in the two vectors as neighbours in time, ready for
        // pair-by-pair ratios.
        for (int turn = 0; turn < timedPairsPerSize * 2; ++turn) {
            const bool cubeswarmTurn = turn % 2 == 0;
            const Turn measured =
                timedTurn(stage.firstLane(), stage, *bothPrograms()[turn % 2], size);
            (cubeswarmTurn ? rate.cubeswarm : rate.baseline).push_back(measured.framesPerSecond);
            (cubeswarmTurn ? time.cubeswarm : time.baseline).push_back(measured.cpuSecondsPerFrame);
            (cubeswarmTurn ? peak.cubeswarm : peak.baseline).push_back(measured.peakMebibytes);
            (cubeswarmTurn ? startup.cubeswarm : startup.baseline)
                .push_back(measured.startupMilliseconds);
        }
        progress(rate);
        rates.push_back(rate);
        cpu.push_back(time);
        memory.push_back(peak);
    }
    // The order of appending is the order of the rows, with start-up ahead of the groups by size.
    figures.push_back(startup);
    for (const auto *group : {&rates, &cpu, &memory}) {
        figures.insert(figures.end(), group->begin(), group->end());
    }
}

// Time per call, against a frame at the frame rate measured at the opening size.
void timedModelCalls(std::vector<Figure> &figures) {
    std::fprintf(stderr, "motion step, timed\n");
    const ModelTimes times = timeModelCalls();
    // This needs the frame rates from timedTurns in the list, and the opening size among the sizes
    // measured, as the result of the search is followed without a test.
    const double openingRate = median(findFigure(figures, frameRateKey(openingSize))->cubeswarm);
    char rate[32];
    std::snprintf(rate, sizeof rate, "%.0f fps", openingRate);
    Figure advance = newFigure("advance_swarm_nanoseconds", "advanceSwarm, ns per call", 1, 1,
                               AgainstBaseline::none);
    // A single value, already a median of repetitions, so taking its median again changes nothing.
    advance.cubeswarm = {times.advanceNanoseconds};
    // Nanoseconds per call times frames per second is the time spent in each second at one call
    // per frame; dividing by 1e9 makes it a fraction. At 500 fps, 2,000 ns give 0.001, or "0.1000
    // %".
    advance.note =
        percent(times.advanceNanoseconds * openingRate / 1e9, 4) + " of a frame at " + rate;
    Figure seed =
        newFigure("seed_swarm_nanoseconds", "seedSwarm, ns per call", 1, 1, AgainstBaseline::none);
    seed.cubeswarm = {times.seedNanoseconds};
    seed.note = "once, at start-up";
    figures.push_back(advance);
    figures.push_back(seed);
}

} // namespace

Measurements measure(Stage &stage, const Counter *counter) {
    Measurements measured;
    std::vector<Figure> &figures = measured.figures;
    // Without a counter the run still goes on to the timed figures, and the gap is reported in
    // words instead of by figures of zero.
    if (counter == nullptr) {
        measured.leftOut.emplace_back(
            "every counted figure (exact work per frame, start-up, the model's instructions per "
            "call, work with default threads), for want of a counter");
    } else {
        // The warm-up has to come before the first count with cached shaders, or that run would
        // also pay for compiling them.
        warmUp(stage, *counter);
        for (const WindowSize size : sizes) {
            figures.push_back(workPerFrame(stage, *counter, size, Drawing::callingThread));
        }
        // An empty reason means that this counter can count threaded runs; otherwise the reason
        // itself is passed on to the reader.
        if (counter->whyNoThreadedCounts().empty()) {
            for (const WindowSize size : sizes) {
                figures.push_back(workPerFrame(stage, *counter, size, Drawing::defaultThreads));
            }
        } else {
            measured.leftOut.push_back("work per frame with default threads: " +
                                       counter->whyNoThreadedCounts());
        }
        figures.push_back(startUp(stage, *counter, Shaders::cached));
        figures.push_back(startUp(stage, *counter, Shaders::cold));
        // These follow the exact frames because the motion step is set against one of them.
        figures.push_back(modelCallWork(stage, *counter, ModelCall::advanceSwarm, figures));
        figures.push_back(modelCallWork(stage, *counter, ModelCall::seedSwarm, figures));
    }
    // Timing starts once the counted jobs are done, so that none of them competes for the
    // processor. The timed model calls come last, as their note uses the frame rate measured here.
    timedTurns(stage, figures);
    timedModelCalls(figures);
    return measured;
}
