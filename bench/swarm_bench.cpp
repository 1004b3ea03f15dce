// SPDX-FileCopyrightText: 2026 The swarm developers
// SPDX-License-Identifier: MIT
// Runs the real swarm executable and the baseline on one private Xvfb and
// prints one table. The main figure is exact: the user-space instructions one
// frame costs each program with llvmpipe drawing in the calling thread, counted
// by the kernel over runs that end after an exact number of frames. Beside it:
// the same count with llvmpipe's own threads and the CPU time per frame, start-up
// to the first frame (instructions and milliseconds), frame rates and peak
// resident size from timed turns (A B A B ...), and the motion step's cost per
// call. Checks its targets, writes a JSON record of the run under the build
// folder, and shows the change of every figure against a previous record.
//
// Usage: swarm_bench [--previous RECORD]
// Exit status: 0 when every target is met, 2 when one is missed or an exact
// figure changed too much, 1 when the benchmark itself could not run.
#include <fcntl.h>
#include <linux/futex.h>
#include <sys/mman.h>
#include <sys/personality.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/app.h"
#include "harness/child_process.h"
#include "harness/instruction_counter.h"
#include "harness/polling.h"
#include "harness/temporary_file.h"
#include "harness/virtual_display.h"
#include "harness/x_client.h"
#include "machine.h"
#include "swap_record.h"

namespace {

using namespace std::chrono_literals;
using nlohmann::json;

constexpr int timedPairsPerSize = 7;
constexpr auto settleTime = 1s; // after start-up or a resize, before counting
constexpr auto countTime = 3s;  // frames are counted over this long in each timed turn
constexpr auto startTimeout = 20s;
constexpr auto countedRunTimeout = 120s;

constexpr int countedPairsPerSize = 5;
// Counted runs end after these many frames; the difference leaves start-up
// out. The exact runs are the longer, to dilute the odd disturbance of up to
// half a million instructions that a run now and then takes; longest at the
// smallest size, where a frame's work is least and the same disturbance
// weighs most.
struct RunLengths {
    std::uint64_t shortRun;
    std::uint64_t longRun;
};
constexpr RunLengths exactRuns = {100, 1100};
constexpr RunLengths exactRunsAtSmallestSize = {100, 2100};
constexpr RunLengths defaultThreadRuns = {100, 600};

// Targets.
constexpr double motionShareLimit = 0.01; // of swarm's exact work per frame
constexpr double changeLimit = 0.005;     // of an exact figure, against the previous record
constexpr double exactnessLimit = 0.001;  // spread of an exact figure about its median

struct WindowSize {
    int width;
    int height;
};
constexpr WindowSize openingSize = {windowWidth, windowHeight}; // both programs open at this size
constexpr WindowSize sizes[] = {{640, 480}, {1280, 1024}, {1920, 1080}};
constexpr size_t openingIndex = 1;
static_assert(sizes[openingIndex].width == openingSize.width &&
                  sizes[openingIndex].height == openingSize.height,
              "the opening size is among the sizes measured");

struct Program {
    const char *path;
    const char *name;
};
constexpr Program swarmProgram = {SWARM_EXECUTABLE, "swarm"};
constexpr Program baselineProgram = {BASELINE_EXECUTABLE, "baseline"};
// Both programs are started by this name, which becomes their window title.
constexpr const char *programName = "swarm";

// How llvmpipe draws: in the calling thread, where the count is exact, or with
// its default rasteriser threads (one per processor), as users run it.
enum class Drawing { callingThread, defaultThreads };

RunLengths runLengths(WindowSize size, Drawing drawing) {
    if (drawing == Drawing::defaultThreads) {
        return defaultThreadRuns;
    }
    return size.width == sizes[0].width && size.height == sizes[0].height ? exactRunsAtSmallestSize
                                                                          : exactRuns;
}

[[noreturn]] void fail(const std::string &why) {
    std::fprintf(stderr, "swarm_bench: %s\n", why.c_str());
    std::exit(EXIT_FAILURE);
}

std::string sizeLabel(WindowSize size) {
    return std::to_string(size.width) + " × " + std::to_string(size.height);
}

std::string sizeKey(WindowSize size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height);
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

    // Before the program starts: hold its first swap, and end it as swap `frames` returns.
    void holdFirstSwapAndEndAfter(std::uint64_t frames) {
        record_->holdFirstSwap = 1;
        record_->lastSwap = frames;
    }
    void release() {
        record_->released.store(1, std::memory_order_release);
        syscall(SYS_futex, &record_->released, FUTEX_WAKE, 1, nullptr, nullptr, 0);
    }

    const std::string &path() const { return file_.path(); }
    std::uint64_t swaps() const { return record_->swaps.load(std::memory_order_acquire); }
    bool holding() const { return record_->holding.load(std::memory_order_acquire) != 0; }
    std::uint64_t firstSwapNanoseconds() const {
        return record_->firstSwapNanoseconds.load(std::memory_order_relaxed);
    }

private:
    TemporaryFile file_{"bench-swaps"};
    SwapRecord *record_ = nullptr;
};

// Mesa's shader cache for the programs under benchmark: a directory of the
// benchmark's own, so that every start reads the same cache whatever the
// user's holds. The first run of each program fills it.
class ShaderCache {
public:
    ShaderCache() {
        std::string pattern = std::string(P_tmpdir) + "/swarm-bench-shaders-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            fail("cannot make a shader cache directory");
        }
        path_ = pattern;
    }
    ~ShaderCache() { std::filesystem::remove_all(path_); }
    ShaderCache(const ShaderCache &) = delete;
    ShaderCache &operator=(const ShaderCache &) = delete;

    std::string environmentEntry() const { return "MESA_SHADER_CACHE_DIR=" + path_; }

private:
    std::string path_;
};
// In place of the cache: a cold start, compiling every shader afresh.
constexpr const char *noShaderCache = "MESA_SHADER_CACHE_DISABLE=true";

// Where every program runs: the display, the benchmark's connection to it, and
// the shader cache.
struct Stage {
    const VirtualDisplay &server;
    XClient &x;
    const ShaderCache &shaderCache;
};

std::vector<std::string> environmentFor(const SharedSwapRecord &record, Drawing drawing,
                                        const std::string &shaderCacheEntry) {
    std::vector<std::string> environment = {preloading(SWAP_COUNTER_LIBRARY),
                                            std::string(swapRecordVariable) + "=" + record.path(),
                                            shaderCacheEntry};
    if (drawing == Drawing::callingThread) {
        environment.emplace_back("LP_NUM_THREADS=0");
    }
    return environment;
}

// Resizes the window as a window manager would, unless it already has `size`.
void resizeWindow(XClient &x, Window window, WindowSize size, const Program &program) {
    if (size.width != openingSize.width || size.height != openingSize.height) {
        x.resize(window, static_cast<unsigned>(size.width), static_cast<unsigned>(size.height));
        x.sync();
    }
    const WindowGeometry geometry = x.geometry(window);
    if (geometry.width != size.width || geometry.height != size.height) {
        fail(std::string(program.name) + "'s window did not take the size " + sizeLabel(size));
    }
}

// Moves the pointer over the window to (600, 400), where the swarm centres on
// the view's axis, so every frame draws the cubes in view. It moves twice, so
// the program sees motion even where the pointer already was.
void pointAtSwarmCentre(XClient &x) {
    x.movePointer(599, 399);
    x.movePointer(600, 400);
    x.sync();
}

// ---- Timed turns: frame rate, start-up time, peak resident size.

struct Turn {
    double framesPerSecond = 0;
    double startupMilliseconds = 0;
    double peakMebibytes = 0;
};

// Starts the program, times its first frame, resizes its window to `size`,
// lets it settle, then counts the frames it presents.
Turn runTurn(const Program &program, WindowSize size, const Stage &stage) {
    XClient &x = stage.x;
    const SharedSwapRecord record;
    const std::uint64_t started = monotonicNanoseconds();
    ChildProcess child(
        program.path, {programName}, stage.server.name(),
        environmentFor(record, Drawing::defaultThreads, stage.shaderCache.environmentEntry()));

    const Window window = x.waitForWindow(child.pid(), startTimeout);
    if (window == None || !waitUntil([&] { return record.swaps() > 0; }, startTimeout, 1ms)) {
        fail(std::string(program.name) +
             " presented no frame within 20 s; its standard error: " + child.standardError());
    }
    Turn turn;
    turn.startupMilliseconds = static_cast<double>(record.firstSwapNanoseconds() - started) / 1e6;
    resizeWindow(x, window, size, program);
    pointAtSwarmCentre(x);
    std::this_thread::sleep_for(settleTime);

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

// ---- Counted runs: instructions and CPU time over an exact number of frames.

struct CountedRun {
    double startupInstructions = 0; // up to the return of the first swap
    double instructions = 0;        // the whole run
    double cpuSeconds = 0;          // the whole run, every thread, user and system
};

// Starts the program with a counter on it from its exec, reads the count while
// its first frame is held, resizes its window to `size`, and lets it run until
// it ends itself as frame `frames` returns. A cold start reads no shader cache.
CountedRun runCounted(const Program &program, WindowSize size, std::uint64_t frames,
                      Drawing drawing, const Stage &stage, bool coldStart = false) {
    XClient &x = stage.x;
    SharedSwapRecord record;
    record.holdFirstSwapAndEndAfter(frames);
    std::unique_ptr<InstructionCounter> counter;
    ChildProcess child(
        program.path, {programName}, stage.server.name(),
        environmentFor(record, drawing,
                       coldStart ? noShaderCache : stage.shaderCache.environmentEntry()),
        [&](pid_t pid) { counter = std::make_unique<InstructionCounter>(pid); });
    if (counter == nullptr || !counter->isOpen()) {
        fail("cannot count " + std::string(program.name) +
             "'s instructions: " + (counter != nullptr ? counter->error() : "it did not start"));
    }
    if (!waitUntil([&] { return record.holding(); }, startTimeout, 1ms)) {
        fail(std::string(program.name) +
             " presented no frame within 20 s; its standard error: " + child.standardError());
    }
    CountedRun run;
    run.startupInstructions = static_cast<double>(counter->read());
    const Window window = x.waitForWindow(child.pid(), startTimeout);
    if (window == None) {
        fail(std::string(program.name) + "'s window is not to be found");
    }
    // The resize and the pointer's motion reach the program while it is held,
    // so it handles them at the same frame in every run.
    resizeWindow(x, window, size, program);
    pointAtSwarmCentre(x);
    record.release();

    const auto status = child.waitForExit(countedRunTimeout);
    if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0 || record.swaps() != frames) {
        fail(std::string(program.name) + " did not end after exactly " + std::to_string(frames) +
             " frames (" + (status ? describeStatus(*status) : "still running") + ", " +
             std::to_string(record.swaps()) +
             " frames); its standard error: " + child.standardError());
    }
    run.instructions = static_cast<double>(counter->read());
    run.cpuSeconds = child.cpuSeconds();
    return run;
}

// One program's marginal cost of a frame, from a short and a long run.
struct FrameCost {
    double instructions = 0;
    double cpuSeconds = 0;
    double startupInstructions = 0; // of the short run
};

FrameCost measureFrameCost(const Program &program, WindowSize size, Drawing drawing,
                           const Stage &stage) {
    const RunLengths lengths = runLengths(size, drawing);
    const CountedRun shortRun = runCounted(program, size, lengths.shortRun, drawing, stage);
    const CountedRun longRun = runCounted(program, size, lengths.longRun, drawing, stage);
    const auto frames = static_cast<double>(lengths.longRun - lengths.shortRun);
    return {(longRun.instructions - shortRun.instructions) / frames,
            (longRun.cpuSeconds - shortRun.cpuSeconds) / frames, shortRun.startupInstructions};
}

// ---- Motion step: Google Benchmark's JSON report.

struct MotionCosts {
    double advanceNanoseconds = 0;
    double advanceInstructions = 0; // 0 where the counters cannot be opened
    double seedNanoseconds = 0;
    double seedInstructions = 0;
};

MotionCosts measureMotion(const VirtualDisplay &server) {
    ChildProcess bench(MOTION_BENCH_EXECUTABLE,
                       {"motion_bench", "--benchmark_format=json", "--benchmark_repetitions=5",
                        "--benchmark_report_aggregates_only=true"},
                       server.name());
    const auto status = bench.waitForExit(300s);
    if (!status || *status != 0) {
        fail("motion_bench failed: " + bench.standardError());
    }
    const json report = json::parse(bench.standardOutput(), nullptr, false);
    if (report.is_discarded() || !report.contains("benchmarks")) {
        fail("motion_bench's report is not the JSON expected:\n" + bench.standardOutput());
    }
    MotionCosts costs;
    for (const json &entry : report["benchmarks"]) {
        if (entry.value("aggregate_name", "") != "median" || entry.value("time_unit", "") != "ns") {
            continue;
        }
        const std::string name = entry.value("run_name", "");
        const double nanoseconds = entry.value("real_time", 0.0);
        const double instructions = entry.value("instructions", 0.0);
        if (name == "BM_advanceSwarm") {
            costs.advanceNanoseconds = nanoseconds;
            costs.advanceInstructions = instructions;
        } else if (name == "BM_seedSwarm") {
            costs.seedNanoseconds = nanoseconds;
            costs.seedInstructions = instructions;
        }
    }
    if (costs.advanceNanoseconds == 0 || costs.seedNanoseconds == 0) {
        fail("no medians in motion_bench's report:\n" + bench.standardOutput());
    }
    return costs;
}

// ---- Figures, the table and the record.

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The largest distance of any value from the median, as a fraction of it.
double spread(const std::vector<double> &values) {
    const double centre = median(values);
    double widest = 0;
    for (const double value : values) {
        widest = std::max(widest, std::fabs(value - centre) / centre);
    }
    return widest;
}

// How the table sets swarm's figure against the baseline's.
enum class Comparison {
    ratio,      // the median of the pair-by-pair ratios, with their range
    difference, // the difference of the medians
    none,       // swarm's figure alone; `note` says what it is against
};

struct Figure {
    std::string key;   // its name in the record
    std::string label; // its row in the table, with the unit shown
    double shownUnit;  // the table shows values divided by this
    int decimals;
    bool exact; // exact work per frame: checked against the previous record
    Comparison comparison;
    std::vector<double> swarm;    // one value per pair (or per run)
    std::vector<double> baseline; // as many, or none
    std::string note;
};

// A figure measured in pairs, swarm's against the baseline's.
Figure pairedFigure(std::string key, std::string label, double shownUnit, int decimals,
                    Comparison comparison = Comparison::ratio, bool exact = false) {
    return {std::move(key), std::move(label), shownUnit, decimals, exact, comparison, {}, {}, ""};
}

// A single figure of swarm's own, with `note` saying what it is against.
Figure soleFigure(std::string key, std::string label, int decimals, double value,
                  std::string note) {
    return {std::move(key),   std::move(label), 1,  decimals,       false,
            Comparison::none, {value},          {}, std::move(note)};
}

std::string shown(const Figure &figure, double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", figure.decimals, value / figure.shownUnit);
    return text;
}

// The median, and for the counted figures the range of all values.
std::string shownValues(const Figure &figure, const std::vector<double> &values, bool withRange) {
    if (values.empty()) {
        return "";
    }
    std::string text = shown(figure, median(values));
    if (withRange) {
        const auto [lowest, highest] = std::minmax_element(values.begin(), values.end());
        text += " (" + shown(figure, *lowest) + " to " + shown(figure, *highest) + ")";
    }
    return text;
}

std::string comparisonText(const Figure &figure) {
    char text[96];
    switch (figure.comparison) {
    case Comparison::ratio: {
        std::vector<double> ratios;
        for (size_t i = 0; i < figure.swarm.size(); ++i) {
            ratios.push_back(figure.swarm[i] / figure.baseline[i]);
        }
        const auto [lowest, highest] = std::minmax_element(ratios.begin(), ratios.end());
        const int decimals = figure.exact ? 4 : 2;
        std::snprintf(text, sizeof text, "%.*f × (%.*f to %.*f)", decimals, median(ratios),
                      decimals, *lowest, decimals, *highest);
        return text;
    }
    case Comparison::difference:
        std::snprintf(text, sizeof text, "%+.*f", figure.decimals,
                      (median(figure.swarm) - median(figure.baseline)) / figure.shownUnit);
        return text;
    case Comparison::none:
        return figure.note;
    }
    return "";
}

void printTable(const std::vector<Figure> &figures) {
    std::printf("| measure | swarm | baseline | swarm against baseline |\n");
    std::printf("|---|---:|---:|---:|\n");
    for (const Figure &figure : figures) {
        // Ranges for the instruction counts of both programs, which show how
        // exact they are.
        const bool withRange = figure.comparison == Comparison::ratio &&
                               figure.key.find("instructions") != std::string::npos;
        std::printf("| %s | %s | %s | %s |\n", figure.label.c_str(),
                    shownValues(figure, figure.swarm, withRange).c_str(),
                    shownValues(figure, figure.baseline, withRange).c_str(),
                    comparisonText(figure).c_str());
    }
}

json programFigures(const std::vector<double> &values) {
    const auto [lowest, highest] = std::minmax_element(values.begin(), values.end());
    return {
        {"median", median(values)}, {"lowest", *lowest}, {"highest", *highest}, {"values", values}};
}

json makeRecord(const Machine &machine, const std::vector<Figure> &figures) {
    char date[32];
    const std::time_t now = std::time(nullptr);
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%SZ", std::gmtime(&now));
    json record = {
        {"date", date},
        {"machine",
         {{"cpu", machine.cpu},
          {"cores", machine.cores},
          {"renderer", machine.renderer},
          {"gl_version", machine.glVersion},
          {"x_server", machine.xServer},
          {"kernel", machine.kernel},
          {"system", machine.system}}},
        {"settings",
         {{"counted_pairs_per_size", countedPairsPerSize},
          {"exact_run_frames", {exactRuns.shortRun, exactRuns.longRun}},
          {"exact_run_frames_at_smallest_size",
           {exactRunsAtSmallestSize.shortRun, exactRunsAtSmallestSize.longRun}},
          {"default_threads_run_frames", {defaultThreadRuns.shortRun, defaultThreadRuns.longRun}},
          {"timed_pairs_per_size", timedPairsPerSize},
          {"timed_turn_seconds", countTime.count()}}},
        {"figures", json::object()},
    };
    for (const Figure &figure : figures) {
        json &entry = record["figures"][figure.key];
        entry["label"] = figure.label;
        entry["exact"] = figure.exact;
        entry["swarm"] = programFigures(figure.swarm);
        if (!figure.baseline.empty()) {
            entry["baseline"] = programFigures(figure.baseline);
        }
    }
    return record;
}

std::optional<json> readRecord(const std::string &path) {
    std::ifstream file(path);
    if (!file) {
        return std::nullopt;
    }
    json record = json::parse(file, nullptr, false);
    if (record.is_discarded() || !record.contains("figures")) {
        fail(path + " is not a benchmark record");
    }
    return record;
}

void writeRecord(const json &record, const std::string &path) {
    std::ofstream file(path);
    file << record.dump(2) << '\n';
    if (!file) {
        fail("cannot write the record " + path);
    }
}

// Prints the change of every figure both records hold, in the table's order
// and units; returns the largest change of an exact figure, as a fraction,
// with what it was.
std::pair<double, std::string> printChanges(const json &previous, const json &current,
                                            const std::vector<Figure> &figures,
                                            const std::string &previousPath) {
    std::printf("\nChange against %s (%s):\n\n", previousPath.c_str(),
                previous.value("date", "undated").c_str());
    if (previous.value("machine", json::object()) != current["machine"]) {
        std::printf("(the previous record names another machine or other software: %s, %s)\n\n",
                    previous["machine"].value("cpu", "?").c_str(),
                    previous["machine"].value("gl_version", "?").c_str());
    }
    std::printf("| figure | program | previous | now | change |\n");
    std::printf("|---|---|---:|---:|---:|\n");
    std::pair<double, std::string> largest = {0, ""};
    for (const Figure &figure : figures) {
        if (!previous["figures"].contains(figure.key)) {
            continue;
        }
        const json &before = previous["figures"][figure.key];
        for (const char *program : {"swarm", "baseline"}) {
            const json &now = current["figures"][figure.key];
            if (!now.contains(program) || !before.contains(program)) {
                continue;
            }
            const double was = before[program].value("median", 0.0);
            const double is = now[program].value("median", 0.0);
            const double change = was != 0 ? is / was - 1 : 0;
            const bool flagged = figure.exact && std::fabs(change) > changeLimit;
            std::printf("| %s | %s | %s | %s | %+.3f %%%s |\n", figure.label.c_str(), program,
                        shown(figure, was).c_str(), shown(figure, is).c_str(), 100 * change,
                        flagged ? " (more than 0.5 %)" : "");
            if (figure.exact && std::fabs(change) >= std::fabs(largest.first)) {
                largest = {change, std::string(program) + ", " + figure.label};
            }
        }
    }
    return largest;
}

struct Options {
    std::string previous;
};

Options parseOptions(int argc, char **argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--previous" && i + 1 < argc) {
            options.previous = argv[++i];
        } else {
            fail("usage: swarm_bench [--previous RECORD]");
        }
    }
    return options;
}

} // namespace

int main(int argc, char **argv) {
    const Options options = parseOptions(argc, argv);
    // Every program started from here on gets the same address layout at each
    // start, so the hash tables in the libraries, keyed by addresses, probe
    // alike in every run and the counts repeat.
    personality(ADDR_NO_RANDOMIZE);
    const VirtualDisplay server("1920x1200x24"); // room for the largest window size
    XClient x(server.name());
    const Machine machine = describeMachine(x.display());

    const ShaderCache shaderCache;
    const Stage stage = {server, x, shaderCache};

    const InstructionCounter probe(0);
    const bool counted = probe.isOpen();
    if (!counted) {
        std::fprintf(stderr, "no instruction counts (%s): timed figures only\n",
                     probe.error().c_str());
    } else {
        std::fprintf(stderr, "counted runs: warm-up pair, filling the shader cache\n");
        runCounted(swarmProgram, openingSize, exactRuns.shortRun, Drawing::callingThread, stage);
        runCounted(baselineProgram, openingSize, exactRuns.shortRun, Drawing::callingThread, stage);
    }

    std::vector<Figure> figures;
    std::vector<double> swarmFrames; // exact instructions per frame, by window size
    if (counted) {
        Figure startup =
            pairedFigure("startup_instructions", "start-up to first frame, M instructions", 1e6, 2);
        for (const WindowSize size : sizes) {
            Figure exact = pairedFigure("exact_instructions_per_frame_" + sizeKey(size),
                                        "exact work per frame, k instructions, " + sizeLabel(size),
                                        1e3, 1, Comparison::ratio, true);
            for (int pair = 1; pair <= countedPairsPerSize; ++pair) {
                const FrameCost swarmCost =
                    measureFrameCost(swarmProgram, size, Drawing::callingThread, stage);
                const FrameCost baselineCost =
                    measureFrameCost(baselineProgram, size, Drawing::callingThread, stage);
                exact.swarm.push_back(swarmCost.instructions);
                exact.baseline.push_back(baselineCost.instructions);
                startup.swarm.push_back(swarmCost.startupInstructions);
                startup.baseline.push_back(baselineCost.startupInstructions);
                std::fprintf(stderr,
                             "exact work, %s, pair %d of %d: swarm %.1f k, baseline %.1f k "
                             "instructions per frame\n",
                             sizeLabel(size).c_str(), pair, countedPairsPerSize,
                             swarmCost.instructions / 1e3, baselineCost.instructions / 1e3);
            }
            swarmFrames.push_back(median(exact.swarm));
            figures.push_back(exact);
        }
        for (const WindowSize size : sizes) {
            Figure work = pairedFigure(
                "default_threads_instructions_per_frame_" + sizeKey(size),
                "work per frame, default threads, k instructions, " + sizeLabel(size), 1e3, 0);
            Figure cpu = pairedFigure("default_threads_cpu_seconds_per_frame_" + sizeKey(size),
                                      "CPU time per frame, default threads, µs, " + sizeLabel(size),
                                      1e-6, 0);
            for (int pair = 1; pair <= countedPairsPerSize; ++pair) {
                const FrameCost swarmCost =
                    measureFrameCost(swarmProgram, size, Drawing::defaultThreads, stage);
                const FrameCost baselineCost =
                    measureFrameCost(baselineProgram, size, Drawing::defaultThreads, stage);
                work.swarm.push_back(swarmCost.instructions);
                work.baseline.push_back(baselineCost.instructions);
                cpu.swarm.push_back(swarmCost.cpuSeconds);
                cpu.baseline.push_back(baselineCost.cpuSeconds);
                std::fprintf(stderr,
                             "default threads, %s, pair %d of %d: swarm %.0f k, baseline %.0f k "
                             "instructions, %.0f and %.0f µs CPU per frame\n",
                             sizeLabel(size).c_str(), pair, countedPairsPerSize,
                             swarmCost.instructions / 1e3, baselineCost.instructions / 1e3,
                             swarmCost.cpuSeconds * 1e6, baselineCost.cpuSeconds * 1e6);
            }
            figures.push_back(work);
            figures.push_back(cpu);
        }
        figures.push_back(startup);

        Figure coldStartup =
            pairedFigure("cold_startup_instructions",
                         "start-up to first frame without a shader cache, M instructions", 1e6, 2);
        for (int pair = 1; pair <= countedPairsPerSize; ++pair) {
            const CountedRun swarmStart =
                runCounted(swarmProgram, openingSize, 1, Drawing::callingThread, stage, true);
            const CountedRun baselineStart =
                runCounted(baselineProgram, openingSize, 1, Drawing::callingThread, stage, true);
            coldStartup.swarm.push_back(swarmStart.startupInstructions);
            coldStartup.baseline.push_back(baselineStart.startupInstructions);
            std::fprintf(stderr,
                         "cold start, pair %d of %d: swarm %.2f M, baseline %.2f M instructions\n",
                         pair, countedPairsPerSize, swarmStart.startupInstructions / 1e6,
                         baselineStart.startupInstructions / 1e6);
        }
        figures.push_back(coldStartup);
    }

    std::fprintf(stderr, "timed turns: warm-up pair\n");
    runTurn(swarmProgram, openingSize, stage);
    runTurn(baselineProgram, openingSize, stage);
    Figure startupTime = pairedFigure("startup_milliseconds", "start-up to first frame, ms", 1, 1);
    std::vector<Figure> rates;
    std::vector<Figure> memory;
    for (const WindowSize size : sizes) {
        Figure rate = pairedFigure("frames_per_second_" + sizeKey(size),
                                   "frames per second, " + sizeLabel(size), 1, 0);
        Figure peak = pairedFigure("peak_resident_mebibytes_" + sizeKey(size),
                                   "peak resident size, MiB, " + sizeLabel(size), 1, 1,
                                   Comparison::difference);
        for (int pair = 1; pair <= timedPairsPerSize; ++pair) {
            const Turn swarmTurn = runTurn(swarmProgram, size, stage);
            const Turn baselineTurn = runTurn(baselineProgram, size, stage);
            rate.swarm.push_back(swarmTurn.framesPerSecond);
            rate.baseline.push_back(baselineTurn.framesPerSecond);
            peak.swarm.push_back(swarmTurn.peakMebibytes);
            peak.baseline.push_back(baselineTurn.peakMebibytes);
            startupTime.swarm.push_back(swarmTurn.startupMilliseconds);
            startupTime.baseline.push_back(baselineTurn.startupMilliseconds);
            std::fprintf(stderr,
                         "timed turns, %s, pair %d of %d: swarm %.0f fps, baseline %.0f fps\n",
                         sizeLabel(size).c_str(), pair, timedPairsPerSize,
                         swarmTurn.framesPerSecond, baselineTurn.framesPerSecond);
        }
        rates.push_back(rate);
        memory.push_back(peak);
    }
    figures.push_back(startupTime);
    figures.insert(figures.end(), rates.begin(), rates.end());
    figures.insert(figures.end(), memory.begin(), memory.end());

    std::fprintf(stderr, "motion step\n");
    const MotionCosts motion = measureMotion(server);
    const double openingRate = median(rates[openingIndex].swarm);
    const double frameNanoseconds = 1e9 / openingRate;
    char note[96];
    std::snprintf(note, sizeof note, "%.4f %% of a frame at %.0f fps",
                  100 * motion.advanceNanoseconds / frameNanoseconds, openingRate);
    figures.push_back(soleFigure("advance_swarm_nanoseconds", "advanceSwarm, ns per call", 1,
                                 motion.advanceNanoseconds, note));
    if (counted) {
        std::snprintf(note, sizeof note, "%.3f %% of swarm's exact frame at %s",
                      100 * motion.advanceInstructions / swarmFrames[openingIndex],
                      sizeLabel(openingSize).c_str());
        figures.push_back(soleFigure("advance_swarm_instructions",
                                     "advanceSwarm, instructions per call", 0,
                                     motion.advanceInstructions, note));
    }
    std::snprintf(note, sizeof note, "once, at start-up");
    figures.push_back(soleFigure("seed_swarm_nanoseconds", "seedSwarm, ns per call", 1,
                                 motion.seedNanoseconds, note));
    if (counted) {
        figures.push_back(soleFigure("seed_swarm_instructions", "seedSwarm, instructions per call",
                                     0, motion.seedInstructions, note));
    }

    if (counted) {
        std::printf("Exact work: user-space instructions with llvmpipe drawing in the calling "
                    "thread, per frame from runs of %llu and %llu frames (%llu and %llu at %s), "
                    "%d pairs per window size; medians with their range.\n",
                    static_cast<unsigned long long>(exactRuns.shortRun),
                    static_cast<unsigned long long>(exactRuns.longRun),
                    static_cast<unsigned long long>(exactRunsAtSmallestSize.shortRun),
                    static_cast<unsigned long long>(exactRunsAtSmallestSize.longRun),
                    sizeLabel(sizes[0]).c_str(), countedPairsPerSize);
        std::printf("Default threads: the same count with llvmpipe's rasteriser threads, all "
                    "threads counted, user space only, from runs of %llu and %llu frames; CPU "
                    "time of all threads, user and system.\n",
                    static_cast<unsigned long long>(defaultThreadRuns.shortRun),
                    static_cast<unsigned long long>(defaultThreadRuns.longRun));
    }
    if (!counted) {
        std::printf("No instruction counts (%s): the exact and default-threads figures are left "
                    "out.\n",
                    probe.error().c_str());
    }
    std::printf("Timed turns: %d pairs per window size, %lld s counted per turn after %lld s, "
                "with llvmpipe's default threads.\n\n",
                timedPairsPerSize, static_cast<long long>(countTime.count()),
                static_cast<long long>(settleTime.count()));
    printTable(figures);

    const json record = makeRecord(machine, figures);
    std::optional<json> previous;
    if (!options.previous.empty()) {
        previous = readRecord(options.previous);
    }
    writeRecord(record, BENCH_RECORD);

    // Targets: one line each, starting PASS or FAIL.
    std::printf("\n");
    bool met = true;
    const auto report = [&met](bool pass, const std::string &line) {
        std::printf("%s %s\n", pass ? "PASS" : "FAIL", line.c_str());
        met = met && pass;
    };
    char line[256];
    if (counted) {
        // Judged at the size swarm opens at; the shares at the other sizes are shown.
        std::string shares;
        for (size_t i = 0; i < swarmFrames.size(); ++i) {
            char share[64];
            std::snprintf(share, sizeof share, "%s%.3f %% at %s", i == 0 ? "" : ", ",
                          100 * motion.advanceInstructions / swarmFrames[i],
                          sizeLabel(sizes[i]).c_str());
            shares += share;
        }
        std::snprintf(line, sizeof line,
                      "motion step under 1 %% of swarm's exact work per frame at %s: %.0f "
                      "instructions per call, %s",
                      sizeLabel(openingSize).c_str(), motion.advanceInstructions, shares.c_str());
        report(motion.advanceInstructions / swarmFrames[openingIndex] < motionShareLimit, line);
        double widest = 0;
        for (const Figure &figure : figures) {
            if (figure.exact) {
                widest = std::max({widest, spread(figure.swarm), spread(figure.baseline)});
            }
        }
        std::snprintf(line, sizeof line,
                      "exact work per frame repeats within 0.1 %%: every pair within %.4f %% of "
                      "the median",
                      100 * widest);
        report(widest <= exactnessLimit, line);
    } else {
        const double share = motion.advanceNanoseconds / frameNanoseconds;
        std::snprintf(line, sizeof line,
                      "motion step under 1 %% of swarm's frame, by time for want of counts: "
                      "%.4f %% of a frame at %.0f fps",
                      100 * share, openingRate);
        report(share < motionShareLimit, line);
    }
    if (!options.previous.empty() && !previous) {
        std::printf("no previous record at %s: nothing to compare\n", options.previous.c_str());
    }
    if (previous) {
        const auto [change, which] = printChanges(*previous, record, figures, options.previous);
        std::printf("\n");
        if (which.empty()) {
            std::printf("no exact figure in both records: nothing to compare\n");
        } else {
            std::snprintf(line, sizeof line,
                          "exact work per frame within 0.5 %% of the previous record: largest "
                          "change %+.3f %% (%s)",
                          100 * change, which.c_str());
            report(std::fabs(change) <= changeLimit, line);
        }
    }
    std::printf("\nrecord: %s\n", BENCH_RECORD);
    return met ? EXIT_SUCCESS : 2;
}
