// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The real cubeswarm on a private Xvfb driven with real input events (XTest), as
// a person at the screen would: the swarm following the pointer, staying put
// while the pointer is away or drags with a button held, keys other than
// Escape doing nothing, and Escape ending it.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <chrono>
#include <string>

#include "harness/running_swarm.h"
#include "harness/virtual_display.h"
#include "harness/x_client.h"

namespace {

using namespace std::chrono_literals;

class ProgramInput : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(swarm.window(), static_cast<Window>(None)) << swarm.noWindowReport();
    }

    VirtualDisplay server;
    RunningSwarm swarm{server};
    XClient &x = swarm.x();
};

TEST_F(ProgramInput, TheSwarmFollowsThePointer) { EXPECT_EQ(swarm.followsThePointer(), ""); }

TEST_F(ProgramInput, LeavingTheWindowLeavesTheTargetAtTheLastReportedPosition) {
    swarm.pointAt(600, 400);
    ASSERT_TRUE(swarm.gathersAround(600, 400));
    x.movePointer(1700, 1150); // off the window, onto the bare screen
    EXPECT_TRUE(swarm.staysAround(600, 400, 700ms));
    swarm.pointAt(1000, 650);
    EXPECT_TRUE(swarm.gathersAround(1000, 650)) << "not following again on its return";
}

TEST_F(ProgramInput, ADragWithAButtonHeldLeavesTheTargetWhereItWas) {
    swarm.pointAt(600, 400);
    ASSERT_TRUE(swarm.gathersAround(600, 400));

    for (unsigned button : {1u, 3u}) {
        SCOPED_TRACE("button " + std::to_string(button));
        x.pressButton(button);
        for (int step = 1; step <= 10; ++step) {
            swarm.pointAt(600 - 40 * step, 400 - 25 * step);
        }
        EXPECT_TRUE(swarm.staysAround(600, 400, 700ms)) << "the swarm followed the drag";
        x.releaseButton(button);
        swarm.pointAt(205, 155);
        EXPECT_TRUE(swarm.gathersAround(205, 155)) << "not following again after the release";
        swarm.pointAt(600, 400);
        ASSERT_TRUE(swarm.gathersAround(600, 400));
    }
}

TEST_F(ProgramInput, KeysOtherThanEscapeLeaveItRunningAndFollowing) {
    swarm.pointAt(600, 400);
    ASSERT_TRUE(swarm.gathersAround(600, 400));
    for (unsigned long key :
         {XK_f, XK_F, XK_Left, XK_Up, XK_Right, XK_Down, XK_d, XK_e, XK_g, XK_q, XK_space,
          XK_Return, XK_F1, XK_F12, XK_Home, XK_Page_Down, XK_Shift_L, XK_Control_L, XK_Alt_L}) {
        x.tapKey(key);
    }
    swarm.pointAt(1000, 650);
    EXPECT_TRUE(swarm.gathersAround(1000, 650));
    EXPECT_TRUE(swarm.process().running());
    EXPECT_EQ(swarm.quitWithEscape(), "");
}

TEST_F(ProgramInput, EscapeEndsItWithStatusZeroWhileItAnimates) {
    swarm.pointAt(600, 400);
    ASSERT_TRUE(swarm.gathersAround(600, 400));
    EXPECT_EQ(swarm.quitWithEscape(), "");
}

} // namespace
