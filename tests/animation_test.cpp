// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The real cubeswarm's animation on a private Xvfb: frames without pause on the
// background, the swarm kept to its first target before the pointer comes,
// and every frame one motion step on from the one before, read from inside
// the program.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "harness/expected.h"
#include "harness/placement_log.h"
#include "harness/polling.h"
#include "harness/running_swarm.h"
#include "harness/set_up_failure.h"
#include "harness/virtual_display.h"
#include "harness/x_client.h"
#include "swarm/swarm.h"

namespace {

using namespace std::chrono_literals;

// A place on the 1920 x 1200 screen beyond the 1280 x 1024 window.
constexpr int offWindowX = 1900;
constexpr int offWindowY = 1190;

// What the renderer places for the swarm record as it stands.
Placements placementsOf(const SwarmState &state) {
    Placements placements;
    for (int i = 0; i < SWARM_SIZE; ++i) {
        placements.push_back(state.memberX[i] - 60.0f);
        placements.push_back(40.0f - state.memberY[i]);
    }
    return placements;
}

class Animation : public ::testing::Test {
protected:
    VirtualDisplay server;
};

TEST_F(Animation, AnimatesWithoutPauseOnTheBackground) {
    RunningSwarm swarm(server);
    ASSERT_NE(swarm.window(), static_cast<Window>(None)) << swarm.noWindowReport();
    swarm.pointAt(600, 400);
    ASSERT_TRUE(swarm.gathersAround(600, 400));
    const Capture first = swarm.x().capture(swarm.window());
    EXPECT_EQ(first.at(0, 0), expectedBackground);
    EXPECT_EQ(first.at(expectedWindowWidth - 1, expectedWindowHeight - 1), expectedBackground);
    EXPECT_TRUE(swarm.keepsChanging()) << "the picture did not change with the pointer still";
}

// Until the pointer first moves over the window the target is pixel (0, 0),
// world (-60, 40), beyond the top-left corner of the view.
TEST_F(Animation, BeforeThePointerComesTheSwarmKeepsToItsInitialTarget) {
    XClient x(server.name());
    x.movePointer(offWindowX, offWindowY);
    x.sync();
    RunningSwarm swarm(server);
    ASSERT_NE(swarm.window(), static_cast<Window>(None)) << swarm.noWindowReport();
    // The first frame is drawn once the window shows the background.
    ASSERT_TRUE(swarm.eventually([](const Capture &capture) {
        return !capture.pixels.empty() &&
               capture.at(expectedWindowWidth - 1, expectedWindowHeight - 1) == expectedBackground;
    }));
    const WindowPoint target = targetOnWindow(0, 0);
    // A second of frames, captured back to back.
    EXPECT_TRUE(holdsThroughout(
        [&] {
            const Capture capture = swarm.x().capture(swarm.window());
            return capture.width == expectedWindowWidth &&
                   coverageAround(capture, target).strays == 0;
        },
        1s, 0ms))
        << "cube pixels beyond the reach of world (-60, 40)";
}

// Every frame the program draws is exactly one motion step on from the one
// before: the placements it draws, recorded inside it, follow the model
// stepped once per frame, bit for bit.
TEST_F(Animation, ConsecutiveFramesAreOneMotionStepApart) {
    XClient x(server.name());
    x.movePointer(offWindowX, offWindowY); // the target stays at pixel (0, 0)
    x.sync();
    const PlacementLog log;
    RunningSwarm program(server, {"cubeswarm"}, log.environment());
    ASSERT_NE(program.window(), static_cast<Window>(None)) << program.noWindowReport();
    constexpr size_t framesWanted = 60;
    std::vector<Placements> frames;
    waitUntil([&] { return (frames = log.frames()).size() >= framesWanted; }, lengthened(20s));
    ASSERT_GE(frames.size(), framesWanted) << "too few frames recorded";

    // The model from its state at load, stepped until it reaches the first
    // frame: GLUT draws only once the window is mapped, and the idle step may
    // run any number of times before that.
    constexpr int mostStepsBeforeTheFirstFrame = 1000000;
    swarm = SwarmState{};
    int stepsBefore = 0;
    while (placementsOf(swarm) != frames[0] && stepsBefore < mostStepsBeforeTheFirstFrame) {
        advanceSwarm();
        ++stepsBefore;
    }
    ASSERT_EQ(placementsOf(swarm), frames[0]) << "the first frame is no state the model reaches";
    for (size_t frame = 1; frame < framesWanted; ++frame) {
        advanceSwarm();
        ASSERT_EQ(frames[frame], placementsOf(swarm))
            << "frame " << frame << " is not one step on from frame " << frame - 1
            << " (the first frame came after " << stepsBefore << " steps)";
    }
}

} // namespace
