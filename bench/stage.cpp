// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
#include "stage.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <linux/futex.h>
#include <sys/mman.h>
#include <sys/personality.h>
#include <sys/syscall.h> // IWYU pragma: keep (SYS_futex)
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "bench/counters.h"
#include "bench/machine.h"
#include "bench/settings.h"
#include "bench/swap_record.h"
#include "failure.h"
#include "harness/child_process.h"
#include "harness/polling.h"
#include "harness/running_swarm.h"
#include "harness/time_bounds.h"

namespace {

// The benchmark's side of the swap record: a zeroed record in a file of its
// own, mapped here and, through the preloaded swap counter, in the program
// under benchmark.
class SharedSwapRecord {
public:
    SharedSwapRecord();
    ~SharedSwapRecord();
    // The destructor unmaps `record_`, so a copy would unmap the same pages twice.
    SharedSwapRecord(const SharedSwapRecord &) = delete;
    SharedSwapRecord &operator=(const SharedSwapRecord &) = delete;

    // Before the program starts: hold its first swap, and end it as swap `frames` returns.
    void holdFirstSwapAndEndAfter(std::uint64_t frames);
    // Lets the held first swap return.
    void release();

    // The environment entry that names this record to the swap counter.
    std::string environmentEntry() const;
    // Reads with acquire, pairing with the counter's release store: once this returns 1 or more,
    // the time of the first swap is in the record too.
    std::uint64_t swaps() const;
    bool holding() const;
    std::uint64_t firstSwapNanoseconds() const;

private:
    TemporaryFile file_{"bench-swaps"};
    SwapRecord *record_ = nullptr;
};

SharedSwapRecord::SharedSwapRecord() {
    // Close-on-exec, because lanes work in threads of one process: a child started by another lane
    // between this open and the close below would otherwise inherit the descriptor.
    const int fd = open(file_.path().c_str(), O_RDWR | O_CLOEXEC);
    // Growing the file fills it with zero bytes, and those zeros are the record's starting state:
    // no swaps, no hold asked for, no last swap, not released.
    if (fd < 0 || ftruncate(fd, sizeof(SwapRecord)) != 0) {
        fail("cannot size the swap record " + file_.path());
    }
    // Shared, so stores on either side reach the other process. The mapping stays valid after the
    // descriptor is closed.
    void *mapped = mmap(nullptr, sizeof(SwapRecord), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    if (mapped == MAP_FAILED) {
        fail("cannot map the swap record");
    }
    record_ = static_cast<SwapRecord *>(mapped);
}

SharedSwapRecord::~SharedSwapRecord() { munmap(record_, sizeof(SwapRecord)); }

// Both fields are plain integers, not atomics, so they must be written before the program starts
// and left alone afterwards. A record on which this is never called neither holds nor ends its
// program.
void SharedSwapRecord::holdFirstSwapAndEndAfter(std::uint64_t frames) {
    record_->holdFirstSwap = 1;
    record_->lastSwap = frames;
}

void SharedSwapRecord::release() {
    // The store must come before the wake. The waiter sleeps only while the word is still 0, so a
    // release that lands between its check and its sleep makes the wait return at once instead of
    // being lost.
    record_->released.store(1, std::memory_order_release);
    syscall(SYS_futex, &record_->released, FUTEX_WAKE, 1, nullptr, nullptr, 0);
}

std::string SharedSwapRecord::environmentEntry() const {
    return std::string(swapRecordVariable) + "=" + file_.path();
}

std::uint64_t SharedSwapRecord::swaps() const {
    return record_->swaps.load(std::memory_order_acquire);
}

bool SharedSwapRecord::holding() const {
    return record_->holding.load(std::memory_order_acquire) != 0;
}

// Relaxed, so it is meaningful only after `swaps()` has returned at least 1; before that it may
// read 0.
std::uint64_t SharedSwapRecord::firstSwapNanoseconds() const {
    return record_->firstSwapNanoseconds.load(std::memory_order_relaxed);
}

// In place of the shader cache: a cold start, compiling every shader afresh.
constexpr const char *noShaderCache = "MESA_SHADER_CACHE_DISABLE=true";

std::vector<std::string> environmentFor(const Lane &lane, const SharedSwapRecord &record,
                                        const Stage &stage, Drawing drawing, Shaders shaders) {
    std::vector<std::string> environment = {
        lane.displayEntry(), preloading(SWAP_COUNTER_LIBRARY), record.environmentEntry(),
        shaders == Shaders::cached ? stage.shaderCacheEntry() : noShaderCache};
    if (drawing == Drawing::callingThread) {
        environment.emplace_back("LP_NUM_THREADS=0");
    }
    return environment;
}

// CPU time of process `pid` and all its threads, user and system, so far.
double cpuSeconds(pid_t pid) {
    // The process's own CPU clock, not this program's. On failure the result is 0, and callers
    // take differences of two readings: 2 s and 500000000 ns give 2.5.
    clockid_t clock = 0;
    timespec now{};
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &now) != 0) {
        return 0;
    }
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

} // namespace

const Program &cubeswarmProgram() {
    static const Program program = {testedSwarm().path, "cubeswarm"};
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
    // Only the request is skipped at the opening size. The check below runs either way, so a
    // window that opened at some other size is caught as well.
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
    // At least one lane is required, since `firstLane()` is used right after the loop. Lanes are
    // held by pointer, so a reference to one stays good as the vector grows.
    for (std::size_t i = 0; i < lanes; ++i) {
        lanes_.push_back(std::make_unique<Lane>());
    }
    machine_ = describeMachine(firstLane().x().connection());
}

double countedRun(const Counter &counter, Lane &lane, const Stage &stage, const Program &program,
                  WindowSize size, std::uint64_t frames, Drawing drawing, Shaders shaders) {
    // Declared before `run`, so it is destroyed after it and the record is still mapped for as
    // long as the run exists.
    SharedSwapRecord record;
    record.holdFirstSwapAndEndAfter(frames);
    const auto run = counter.start(
        {program.path, startedAs, {}, environmentFor(lane, record, stage, drawing, shaders)});
    const CountingPlan &plan = counter.plan();
    // The program raises `holding` only after presenting its first frame, so from here on it has
    // drawn once and stands still with the count at 1.
    if (!waitUntil([&] { return record.holding(); }, plan.startTimeout,
                   std::chrono::milliseconds(1))) {
        fail(program.name + " presented no frame within " + spanInWords(plan.startTimeout) +
             "; its standard error: " + run->standardError());
    }
    const Window window = lane.windowOf(run->process().pid(), program, plan.startTimeout);
    lane.resize(window, size, program);
    lane.pointAtSwarmCentre();
    // Must follow the resize and the pointer's motion, or the frame that handles them would vary
    // from run to run. With `frames` at 1, the program ends straight after this, without drawing
    // again.
    record.release();

    const auto status = run->process().waitForExit(plan.runTimeout);
    // A clean exit is not enough: a program that quits by itself with status 0 after 700 of 1100
    // frames fails on the count. The counter stores each count before it exits, so the last one is
    // there to read.
    if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0 || record.swaps() != frames) {
        fail(program.name + " did not end after exactly " + std::to_string(frames) + " frames (" +
             (status ? describeStatus(*status)
                     : "still running after " + spanInWords(plan.runTimeout)) +
             ", " + std::to_string(record.swaps()) +
             " frames); its standard error: " + run->standardError());
    }
    return run->instructions();
}

Turn timedTurn(Lane &lane, const Stage &stage, const Program &program, WindowSize size) {
    // Left all zero, so the program runs freely, with no held swap and no set end.
    const SharedSwapRecord record;
    // Taken before the child is created, so start-up includes creating the process. The counter
    // stamps the first swap from the same monotonic clock, which makes the two comparable across
    // processes.
    const std::uint64_t started = monotonicNanoseconds();
    ChildProcess child(
        program.path, {startedAs},
        environmentFor(lane, record, stage, Drawing::defaultThreads, Shaders::cached));
    const Window window = lane.windowOf(child.pid(), program, timedStartTimeout);
    if (!waitUntil([&] { return record.swaps() > 0; }, timedStartTimeout,
                   std::chrono::milliseconds(1))) {
        fail(program.name + " presented no frame within " + spanInWords(timedStartTimeout) +
             "; its standard error: " + child.standardError());
    }
    Turn turn;
    turn.startupMilliseconds = static_cast<double>(record.firstSwapNanoseconds() - started) / 1e6;
    lane.resize(window, size, program);
    lane.pointAtSwarmCentre();
    std::this_thread::sleep_for(settleTime);

    // Frames, CPU time and clock are read in this order here and again after the sleep, so the
    // three intervals cover nearly the same span.
    const std::uint64_t firstFrame = record.swaps();
    const double firstCpu = cpuSeconds(child.pid());
    const auto countStart = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(countTime);
    const std::uint64_t lastFrame = record.swaps();
    const double lastCpu = cpuSeconds(child.pid());
    // Measured rather than taken as `countTime`, since a sleep can overrun: 600 frames over 3.01 s
    // are 199.3 per second, not 200.
    const std::chrono::duration<double> counted = std::chrono::steady_clock::now() - countStart;
    turn.peakMebibytes = static_cast<double>(child.peakResidentKiB()) / 1024.0;
    // Checked after the last reading, so a program still running now was running for all of them.
    // Equal counts would also make the divisions below divide by zero.
    if (!child.running() || lastFrame == firstFrame) {
        fail(program.name + " ended or stopped drawing during its turn; its standard error: " +
             child.standardError());
    }
    const auto frames = static_cast<double>(lastFrame - firstFrame);
    turn.framesPerSecond = frames / counted.count();
    turn.cpuSecondsPerFrame = (lastCpu - firstCpu) / frames;
    return turn;
}

std::vector<double> sideBySide(Stage &stage, const std::vector<Job> &jobs) {
    // Sized in advance, so each job writes an element of its own and the threads need no lock for
    // results.
    std::vector<double> results(jobs.size());
    std::atomic<std::size_t> next{0};
    std::mutex failureMutex;
    std::exception_ptr failure;
    const auto work = [&](Lane &lane) {
        // The atomic increment hands each index to one lane. With 3 jobs on 2 lanes, they take 0
        // and 1, whichever finishes first takes 2, and the next fetches, 3 and 4, end both loops.
        // A job must therefore not depend on which lane it gets.
        for (std::size_t job = next++; job < jobs.size(); job = next++) {
            // An exception leaving a thread's function would terminate the whole process, so it is
            // kept here and rethrown by the caller's thread.
            try {
                results[job] = jobs[job](lane);
            } catch (...) {
                const std::lock_guard<std::mutex> lock(failureMutex);
                // Keeps the first failure recorded; later ones are dropped.
                failure = failure != nullptr ? failure : std::current_exception();
                next = jobs.size(); // no lane starts another job
            }
        }
    };
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread works the first lane itself. With 4 lanes and 2 jobs,
    // one extra thread starts.
    for (std::size_t lane = 1; lane < stage.lanes().size() && lane < jobs.size(); ++lane) {
        threads.emplace_back(work, std::ref(*stage.lanes()[lane]));
    }
    work(stage.firstLane());
    // Jobs already under way on other lanes finish first, even after a failure. Once all are
    // joined, `failure` and `results` can be read without the lock.
    for (std::thread &thread : threads) {
        thread.join();
    }
    if (failure != nullptr) {
        std::rethrow_exception(failure);
    }
    return results;
}
