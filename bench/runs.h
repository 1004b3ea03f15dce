// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The two kinds of run: counted runs, which end after an exact number of
// frames with a counter on them from exec, and timed turns, which time frames
// as users see them. And the way runs go side by side, one per lane.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class Counter;
class Lane;
class Stage;
struct Program;
struct WindowSize;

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
