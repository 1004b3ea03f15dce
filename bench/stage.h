// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// Where and how every program under benchmark runs. The stage: private X
// servers, one per run that may go at once, each with the benchmark's
// connection to it; Mesa's shader cache; the same address layout at every
// start; the machine, as the record names it. The two kinds of run: counted
// runs, which end after an exact number of frames with a counter on them from
// exec, and timed turns, which time frames as users see them. Both learn of
// the program's frames from the preloaded swap counter, through a record
// they share. And the way runs go side by side, one per lane.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "harness/temporary_file.h"
#include "harness/virtual_display.h"
#include "harness/x_client.h"
#include "machine.h"

class Counter;
struct WindowSize;

// ---- The stage.

// A program the benchmark runs, and its name in figures and messages.
struct Program {
    std::string path;
    std::string name;
};
const Program &cubeswarmProgram();
const Program &baselineProgram();
// Both programs are started by this name, which becomes their window title.
constexpr const char *startedAs = "cubeswarm";

// One X server, with the harness's screen (room for the largest size), and
// the benchmark's connection to it, for one run at a time.
class Lane {
public:
    Lane() : x_(server_.name()) {}

    std::string displayEntry() const { return server_.environmentEntry(); } // DISPLAY=...
    XClient &x() { return x_; }
    // The window of process `pid`, within `timeout`; fails naming `program`.
    Window windowOf(pid_t pid, const Program &program, std::chrono::seconds timeout);
    // Resizes the window as a window manager would, unless it already has `size`.
    void resize(Window window, WindowSize size, const Program &program);
    // Moves the pointer over the window to (600, 400), where the swarm centres
    // on the view's axis, so every frame draws the cubes in view. It moves
    // twice, so the program sees motion even where the pointer already was.
    void pointAtSwarmCentre();

private:
    VirtualDisplay server_;
    XClient x_;
};

class Stage {
public:
    // With `lanes` X servers, so that as many runs may go at once.
    explicit Stage(std::size_t lanes);

    std::vector<std::unique_ptr<Lane>> &lanes() { return lanes_; }
    Lane &firstLane() { return *lanes_.front(); }
    const Machine &machine() const { return machine_; }
    // The environment entry that points Mesa at the benchmark's own shader
    // cache, so that every start reads the same cache whatever the user's
    // holds; the first run of each program (under each counter) fills it.
    std::string shaderCacheEntry() const { return "MESA_SHADER_CACHE_DIR=" + shaderCache_.path(); }

private:
    std::vector<std::unique_ptr<Lane>> lanes_;
    Machine machine_;
    TemporaryDirectory shaderCache_{"bench-shaders"};
};

// ---- The runs.

// How llvmpipe draws: in the calling thread, where the count is exact, or with
// its default rasteriser threads (one per processor), as users run it.
enum class Drawing { callingThread, defaultThreads };
// Whether a run reads the benchmark's shader cache or starts cold.
enum class Shaders { cached, cold };

// Starts `program` with `counter` on it, holds its first swap while its window
// takes `size` and the pointer moves (so it handles both at the same frame in
// every run), then lets it run until it ends itself as frame `frames` returns.
// The instructions it ran, from exec to its end.
double countedRun(const Counter &counter, Lane &lane, const Stage &stage, const Program &program,
                  WindowSize size, std::uint64_t frames, Drawing drawing, Shaders shaders);

struct Turn {
    double startupMilliseconds = 0; // from the start of the process to its first frame
    double framesPerSecond = 0;
    double cpuSecondsPerFrame = 0; // every thread, user and system
    double peakMebibytes = 0;      // the kernel's VmHWM at the end of the turn
};
// Starts `program` with llvmpipe's default threads, times its first frame,
// resizes its window to `size`, lets it settle, then counts the frames it
// presents and the CPU time it takes.
Turn timedTurn(Lane &lane, const Stage &stage, const Program &program, WindowSize size);

// Runs every job, as many at once as the stage has lanes, each on a lane of
// its own; their results, in the jobs' order.
using Job = std::function<double(Lane &)>;
std::vector<double> sideBySide(Stage &stage, const std::vector<Job> &jobs);
