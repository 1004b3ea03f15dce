// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// Every number the benchmark runs by: the window sizes, how long and how often
// each kind of run goes for each counter, the timed turns, and the targets.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

#include "app/app.h"

struct WindowSize {
    int width;
    int height;
};
constexpr bool operator==(WindowSize a, WindowSize b) {
    return a.width == b.width && a.height == b.height;
}

// Both programs open at this size; the others are reached by a resize.
constexpr WindowSize openingSize = {windowWidth, windowHeight};
constexpr WindowSize sizes[] = {{640, 480}, {1280, 1024}, {1920, 1080}};
constexpr std::size_t openingIndex = 1;
static_assert(sizes[openingIndex] == openingSize, "the opening size is among the sizes measured");

// Two runs of one program that differ only in length: the difference of their
// counts, divided by the difference of their lengths, is the cost of one frame
// (or one call), with start-up and the end left out.
struct RunLengths {
    std::uint64_t shortRun;
    std::uint64_t longRun;
};

// How a counter's runs go. The kernel's counts now and then take a
// disturbance of up to half a million instructions, whose source is not
// known, so its runs are long, longest at the smallest size, where a frame's
// work is least and the disturbance weighs most, and they go one at a time.
// cachegrind's counts hardly depend on timing: runs of the same length differ
// by some tens of thousands of instructions, whatever their length, which
// weighs most at the smallest size, so the long run there is the longer. It
// runs a program some 30 times slower and a start takes it seconds: its runs
// are few and short, and go side by side, one per processor.
struct CountingPlan {
    int pairs;                         // pairs (cubeswarm, baseline) per exact figure
    RunLengths frames;                 // exact runs
    RunLengths framesAtSmallestSize;   // exact runs at sizes[0]
    RunLengths motionCalls;            // calls of the motion step or of seeding
    bool sideBySide;                   // one run per processor at once
    std::chrono::seconds startTimeout; // from exec to the first frame
    std::chrono::seconds runTimeout;   // from the first frame to the end of the run
};
constexpr CountingPlan kernelPlan = {5,
                                     {100, 1100},
                                     {100, 2100},
                                     {1000, 1001000},
                                     false,
                                     std::chrono::seconds(20),
                                     std::chrono::seconds(120)};
constexpr CountingPlan cachegrindPlan = {3,
                                         {10, 110},
                                         {10, 210},
                                         {1000, 21000},
                                         true,
                                         std::chrono::seconds(300),
                                         std::chrono::seconds(300)};

// With llvmpipe's own rasteriser threads, counted where a counter counts
// threads as they run.
constexpr int defaultThreadPairs = 5;
constexpr RunLengths defaultThreadRuns = {100, 600};

// Timed turns, with llvmpipe's default threads, one at a time.
constexpr int timedPairsPerSize = 5;
constexpr std::chrono::seconds settleTime(1); // after start-up or a resize, before counting
constexpr std::chrono::seconds countTime(3);  // frames and CPU time are counted over this long
constexpr std::chrono::seconds timedStartTimeout(20);
constexpr int motionRepetitions = 5; // of motion_bench, for the time per call

// Targets, as fractions.
constexpr double motionShareLimit = 0.01; // of cubeswarm's exact work per frame at the opening size
constexpr double exactnessLimit = 0.001;  // of an exact figure's median, for every value
constexpr double changeLimit = 0.005;     // of an exact figure, against the previous record
