// SPDX-FileCopyrightText: 2026 The swarm developers
// SPDX-License-Identifier: MIT
// Runs the real swarm executable and the baseline in turns (A B A B ...) on one
// private Xvfb, counting from outside the frames each presents, and prints one
// table: frame rates and their ratio at three window sizes, start-up to the
// first frame, peak resident size, and the motion step's cost per call.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/app.h"
#include "harness/child_process.h"
#include "harness/temporary_file.h"
#include "harness/virtual_display.h"
#include "harness/x_client.h"
#include "swap_record.h"

namespace {

using namespace std::chrono_literals;

constexpr int pairsPerSize = 9;
constexpr auto settleTime = 1s; // after start-up or a resize, before counting
constexpr auto countTime = 3s;  // frames are counted over this long in each turn
constexpr auto startTimeout = 20s;

struct WindowSize {
    int width;
    int height;
};
constexpr WindowSize openingSize = {windowWidth, windowHeight}; // both programs open at this size
constexpr WindowSize sizes[] = {{640, 480}, {1280, 1024}, {1920, 1080}};

struct Program {
    const char *path;
    const char *name;
};
constexpr Program swarmProgram = {SWARM_EXECUTABLE, "swarm"};
constexpr Program baselineProgram = {BASELINE_EXECUTABLE, "baseline"};
// Both programs are started by this name, which becomes their window title.
constexpr const char *programName = "swarm";

struct Turn {
    double framesPerSecond = 0;
    double startupMilliseconds = 0;
    double peakMebibytes = 0;
};

[[noreturn]] void fail(const std::string &why) {
    std::fprintf(stderr, "swarm_bench: %s\n", why.c_str());
    std::exit(EXIT_FAILURE);
}

// A zeroed record in a file of its own, mapped here and, through the preloaded
// swap counter, in the program under benchmark.
class SharedSwapRecord {
public:
    SharedSwapRecord() {
        const int fd = open(file_.path().c_str(), O_RDWR);
        if (fd < 0 || ftruncate(fd, sizeof(SwapRecord)) != 0) {
            fail("cannot size the swap record " + file_.path());
        }
        void *mapped = mmap(nullptr, sizeof(SwapRecord), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        close(fd);
        if (mapped == MAP_FAILED) {
            fail("cannot map the swap record");
        }
        record_ = static_cast<SwapRecord *>(mapped);
    }
    ~SharedSwapRecord() { munmap(record_, sizeof(SwapRecord)); }
    SharedSwapRecord(const SharedSwapRecord &) = delete;
    SharedSwapRecord &operator=(const SharedSwapRecord &) = delete;

    const std::string &path() const { return file_.path(); }
    std::uint64_t swaps() const { return record_->swaps.load(std::memory_order_acquire); }
    std::uint64_t firstSwapNanoseconds() const {
        return record_->firstSwapNanoseconds.load(std::memory_order_relaxed);
    }

private:
    TemporaryFile file_{"bench-swaps"};
    SwapRecord *record_ = nullptr;
};

// One turn: starts the program, times its first frame, resizes its window to
// `size`, lets it settle, then counts the frames it presents.
Turn runTurn(const Program &program, WindowSize size, const VirtualDisplay &server, XClient &x) {
    const SharedSwapRecord record;
    const std::vector<std::string> environment = {std::string("LD_PRELOAD=") + SWAP_COUNTER_LIBRARY,
                                                  std::string(swapRecordVariable) + "=" +
                                                      record.path()};
    const std::uint64_t started = monotonicNanoseconds();
    ChildProcess child(program.path, {programName}, server.name(), environment);

    const Window window = x.waitForWindow(child.pid(), startTimeout);
    const auto deadline = std::chrono::steady_clock::now() + startTimeout;
    while (record.swaps() == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    if (window == None || record.swaps() == 0) {
        fail(std::string(program.name) +
             " presented no frame within 20 s; its standard error: " + child.standardError());
    }
    Turn turn;
    turn.startupMilliseconds = static_cast<double>(record.firstSwapNanoseconds() - started) / 1e6;

    if (size.width != openingSize.width || size.height != openingSize.height) {
        x.resize(window, static_cast<unsigned>(size.width), static_cast<unsigned>(size.height));
        x.sync();
    }
    std::this_thread::sleep_for(settleTime);
    const WindowGeometry geometry = x.geometry(window);
    if (geometry.width != size.width || geometry.height != size.height) {
        fail(std::string(program.name) + "'s window did not take the size " +
             std::to_string(size.width) + " x " + std::to_string(size.height));
    }

    const std::uint64_t firstCount = record.swaps();
    const auto countStart = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(countTime);
    const std::uint64_t lastCount = record.swaps();
    const std::chrono::duration<double> counted = std::chrono::steady_clock::now() - countStart;
    turn.framesPerSecond = static_cast<double>(lastCount - firstCount) / counted.count();
    turn.peakMebibytes = static_cast<double>(child.peakResidentKiB()) / 1024.0;
    if (!child.running()) {
        fail(std::string(program.name) + " ended during its turn");
    }
    return turn;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Alternate turns, swarm's and the baseline's, pair by pair.
struct PairedTurns {
    std::vector<Turn> swarm;
    std::vector<Turn> baseline;
};
using Measure = double Turn::*;

double medianOf(const std::vector<Turn> &turns, Measure measure) {
    std::vector<double> values;
    for (const Turn &turn : turns) {
        values.push_back(turn.*measure);
    }
    return median(values);
}

// The median of the pair-by-pair ratios swarm / baseline, with their range,
// which shows how much the machine wandered during the run.
std::string ratioSummary(const PairedTurns &turns, Measure measure) {
    std::vector<double> ratios;
    for (size_t i = 0; i < turns.swarm.size(); ++i) {
        ratios.push_back(turns.swarm[i].*measure / turns.baseline[i].*measure);
    }
    const auto [lowest, highest] = std::minmax_element(ratios.begin(), ratios.end());
    char text[64];
    std::snprintf(text, sizeof text, "%.3f × (%.2f to %.2f)", median(ratios), *lowest, *highest);
    return text;
}

// Median nanoseconds per call of each motion benchmark, by name.
struct MotionCosts {
    double advanceSwarm = 0;
    double seedSwarm = 0;
};

MotionCosts measureMotion(const VirtualDisplay &server) {
    ChildProcess bench(MOTION_BENCH_EXECUTABLE,
                       {"motion_bench", "--benchmark_format=csv", "--benchmark_repetitions=5",
                        "--benchmark_report_aggregates_only=true"},
                       server.name());
    const auto status = bench.waitForExit(300s);
    if (!status || *status != 0) {
        fail("motion_bench failed: " + bench.standardError());
    }
    // CSV rows: "name",iterations,real_time,cpu_time,time_unit,...
    MotionCosts costs;
    std::istringstream rows(bench.standardOutput());
    std::string row;
    while (std::getline(rows, row)) {
        std::istringstream fields(row);
        std::string name;
        std::string iterations;
        std::string realTime;
        std::getline(fields, name, ',');
        std::getline(fields, iterations, ',');
        std::getline(fields, realTime, ',');
        if (name == "\"BM_advanceSwarm_median\"") {
            costs.advanceSwarm = std::stod(realTime);
        } else if (name == "\"BM_seedSwarm_median\"") {
            costs.seedSwarm = std::stod(realTime);
        }
    }
    if (costs.advanceSwarm == 0 || costs.seedSwarm == 0) {
        fail("no medians in motion_bench's output:\n" + bench.standardOutput());
    }
    return costs;
}

std::string sizeLabel(WindowSize size) {
    return std::to_string(size.width) + " × " + std::to_string(size.height);
}

} // namespace

int main() {
    const VirtualDisplay server("1920x1200x24"); // room for the largest window size
    XClient x(server.name());

    std::fprintf(stderr, "warm-up pair\n");
    runTurn(swarmProgram, openingSize, server, x);
    runTurn(baselineProgram, openingSize, server, x);

    std::vector<PairedTurns> bySize;
    PairedTurns all;
    for (const WindowSize size : sizes) {
        PairedTurns turns;
        for (int pair = 1; pair <= pairsPerSize; ++pair) {
            turns.swarm.push_back(runTurn(swarmProgram, size, server, x));
            turns.baseline.push_back(runTurn(baselineProgram, size, server, x));
            std::fprintf(stderr, "%s, pair %d of %d: swarm %.0f fps, baseline %.0f fps\n",
                         sizeLabel(size).c_str(), pair, pairsPerSize,
                         turns.swarm.back().framesPerSecond, turns.baseline.back().framesPerSecond);
        }
        all.swarm.insert(all.swarm.end(), turns.swarm.begin(), turns.swarm.end());
        all.baseline.insert(all.baseline.end(), turns.baseline.begin(), turns.baseline.end());
        bySize.push_back(turns);
    }
    std::fprintf(stderr, "motion step\n");
    const MotionCosts motion = measureMotion(server);
    const double openingRate = medianOf(bySize[1].swarm, &Turn::framesPerSecond);
    const double frameNanoseconds = 1e9 / openingRate;

    std::printf("%d pairs per window size, %lld s counted per turn after %lld s; medians, "
                "and the range of the pair ratios\n\n",
                pairsPerSize, static_cast<long long>(countTime.count()),
                static_cast<long long>(settleTime.count()));
    std::printf("| measure | swarm | baseline | swarm against baseline |\n");
    std::printf("|---|---:|---:|---:|\n");
    for (size_t i = 0; i < bySize.size(); ++i) {
        std::printf("| frames per second, %s | %.0f | %.0f | %s |\n", sizeLabel(sizes[i]).c_str(),
                    medianOf(bySize[i].swarm, &Turn::framesPerSecond),
                    medianOf(bySize[i].baseline, &Turn::framesPerSecond),
                    ratioSummary(bySize[i], &Turn::framesPerSecond).c_str());
    }
    std::printf("| start-up to first frame, ms | %.1f | %.1f | %s |\n",
                medianOf(all.swarm, &Turn::startupMilliseconds),
                medianOf(all.baseline, &Turn::startupMilliseconds),
                ratioSummary(all, &Turn::startupMilliseconds).c_str());
    for (size_t i = 0; i < bySize.size(); ++i) {
        const double swarmPeak = medianOf(bySize[i].swarm, &Turn::peakMebibytes);
        const double baselinePeak = medianOf(bySize[i].baseline, &Turn::peakMebibytes);
        std::printf("| peak resident size, MiB, %s | %.1f | %.1f | %+.1f MiB |\n",
                    sizeLabel(sizes[i]).c_str(), swarmPeak, baselinePeak, swarmPeak - baselinePeak);
    }
    std::printf("| advanceSwarm, ns per call | %.1f | | %.4f %% of a frame at %.0f fps |\n",
                motion.advanceSwarm, 100 * motion.advanceSwarm / frameNanoseconds, openingRate);
    std::printf("| seedSwarm, ns per call | %.1f | | %.4f %% of a frame at %.0f fps |\n",
                motion.seedSwarm, 100 * motion.seedSwarm / frameNanoseconds, openingRate);
    return 0;
}
