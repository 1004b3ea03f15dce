// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
#include "runs.h"

#include <X11/Xlib.h>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <time.h>

#include "bench/counters.h"
#include "bench/settings.h"
#include "bench/stage.h"
#include "bench/swap_record.h"
#include "failure.h"
#include "harness/child_process.h"
#include "harness/polling.h"
#include "shared_swap_record.h"

namespace {

// Builds the NAME=value entries that tie a program to its lane's display and to this run's swap
// record. The record's entry is of use only together with the preloaded swap counter, which looks
// it up.
std::vector<std::string> environmentFor(const Lane &lane, const SharedSwapRecord &record,
                                        const Stage &stage, Drawing drawing, Shaders shaders) {
    std::vector<std::string> environment = {
        lane.displayEntry(), preloading(SWAP_COUNTER_LIBRARY), record.environmentEntry(),
        shaders == Shaders::cached ? stage.shaderCacheEntry() : noShaderCache};
    // Without this entry llvmpipe chooses its own number of rasteriser threads, which is what the
    // timed turns want.
    if (drawing == Drawing::callingThread) {
        environment.emplace_back("LP_NUM_THREADS=0");
    }
    return environment;
}

std::string seconds(std::chrono::seconds span) { return std::to_string(span.count()) + " s"; }

// CPU time of process `pid` and all its threads, user and system, so far.
double cpuSeconds(pid_t pid) {
    clockid_t clock = 0;
    timespec now{};
    // Both calls return nonzero on failure. The 0 given then is no measurement; timedTurn checks
    // that the child is still running before it uses the readings.
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &now) != 0) {
        return 0;
    }
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

} // namespace

// Works as a handshake through the shared record: the program stops in its first swap, the window
// and pointer are set up meanwhile, and release() lets it go on to its last frame.
double countedRun(const Counter &counter, Lane &lane, const Stage &stage, const Program &program,
                  WindowSize size, std::uint64_t frames, Drawing drawing, Shaders shaders) {
    SharedSwapRecord record;
    // Has to come before the start, or the program could pass its first swap before the hold is in
    // place.
    record.holdFirstSwapAndEndAfter(frames);
    const auto run = counter.start(
        {program.path, startedAs, {}, environmentFor(lane, record, stage, drawing, shaders)});
    const CountingPlan &plan = counter.plan();
    if (!waitUntil([&] { return record.holding(); }, plan.startTimeout,
                   std::chrono::milliseconds(1))) {
        fail(program.name + " presented no frame within " + seconds(plan.startTimeout) +
             "; its standard error: " + run->standardError());
    }
    const Window window = lane.windowOf(run->process().pid(), program, plan.startTimeout);
    // Both calls finish their X requests before the release, so the new size and the pointer's
    // motion are already with the server when the program draws again.
    lane.resize(window, size, program);
    lane.pointAtSwarmCentre();
    record.release();

    const auto status = run->process().waitForExit(plan.runTimeout);
    // An empty status means the time ran out, so it is tested before the macros read it. A clean
    // exit with another number of frames fails too, since callers divide counts by the frames
    // asked for.
    if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0 || record.swaps() != frames) {
        fail(
            program.name + " did not end after exactly " + std::to_string(frames) + " frames (" +
            (status ? describeStatus(*status) : "still running after " + seconds(plan.runTimeout)) +
            ", " + std::to_string(record.swaps()) +
            " frames); its standard error: " + run->standardError());
    }
    return run->instructions();
}

Turn timedTurn(Lane &lane, const Stage &stage, const Program &program, WindowSize size) {
    const SharedSwapRecord record;
    // Taken before the process is created, so its creation and loading count as start-up. It is
    // subtracted from the time of the first swap, so both must come from the same clock.
    const std::uint64_t started = monotonicNanoseconds();
    ChildProcess child(
        program.path, {startedAs},
        environmentFor(lane, record, stage, Drawing::defaultThreads, Shaders::cached));
    const Window window = lane.windowOf(child.pid(), program, timedStartTimeout);
    if (!waitUntil([&] { return record.swaps() > 0; }, timedStartTimeout,
                   std::chrono::milliseconds(1))) {
        fail(program.name + " presented no frame within " + seconds(timedStartTimeout) +
             "; its standard error: " + child.standardError());
    }
    Turn turn;
    turn.startupMilliseconds = static_cast<double>(record.firstSwapNanoseconds() - started) / 1e6;
    lane.resize(window, size, program);
    lane.pointAtSwarmCentre();
    std::this_thread::sleep_for(settleTime);

    const std::uint64_t firstFrame = record.swaps();
    const double firstCpu = cpuSeconds(child.pid());
    // The rates use the time measured, not countTime, because a sleep may overshoot. For example,
    // 183 frames in 3.05 s are 60 frames per second, and 1.83 s of CPU time over them is 0.01 s
    // per frame.
    const auto countStart = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(countTime);
    const std::uint64_t lastFrame = record.swaps();
    const double lastCpu = cpuSeconds(child.pid());
    const std::chrono::duration<double> counted = std::chrono::steady_clock::now() - countStart;
    turn.peakMebibytes = static_cast<double>(child.peakResidentKiB()) / 1024.0;
    // Also keeps the divisions below from dividing by zero frames.
    if (!child.running() || lastFrame == firstFrame) {
        fail(program.name + " ended or stopped drawing during its turn; its standard error: " +
             child.standardError());
    }
    const auto frames = static_cast<double>(lastFrame - firstFrame);
    turn.framesPerSecond = frames / counted.count();
    turn.cpuSecondsPerFrame = (lastCpu - firstCpu) / frames;
    return turn;
}

// Lanes draw job numbers from one atomic counter, so a lane with short jobs takes more of them.
// Each job writes only its own element of `results`, which therefore needs no lock.
std::vector<double> sideBySide(Stage &stage, const std::vector<Job> &jobs) {
    std::vector<double> results(jobs.size());
    std::atomic<std::size_t> next{0};
    std::mutex failureMutex;
    std::exception_ptr failure;
    const auto work = [&](Lane &lane) {
        for (std::size_t job = next++; job < jobs.size(); job = next++) {
            try {
                results[job] = jobs[job](lane);
            } catch (...) {
                const std::lock_guard<std::mutex> lock(failureMutex);
                // Keeps the first failure; later ones from jobs already under way are dropped.
                failure = failure != nullptr ? failure : std::current_exception();
                next = jobs.size(); // no lane starts another job
            }
        }
    };
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread works the first lane itself. With 8 lanes and 2 jobs,
    // one thread is started and six lanes stay idle.
    for (std::size_t lane = 1; lane < stage.lanes().size() && lane < jobs.size(); ++lane) {
        threads.emplace_back(work, std::ref(*stage.lanes()[lane]));
    }
    work(stage.firstLane());
    for (std::thread &thread : threads) {
        thread.join();
    }
    // Rethrown only after every join: the threads use this function's locals, and destroying a
    // thread that is still joinable ends the whole process.
    if (failure != nullptr) {
        std::rethrow_exception(failure);
    }
    return results;
}
