// SPDX-FileCopyrightText: 2026 The swarm developers
// SPDX-License-Identifier: MIT
// The real swarm executable on a private Xvfb, watched and driven from outside
// through Xlib and XTest, as a person at the screen would.
#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <sys/wait.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "harness/running_swarm.h"
#include "harness/virtual_display.h"
#include "harness/x_client.h"

namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t background = 0x0000FF;

class Program : public ::testing::Test {
protected:
    // Starts swarm with the argument vector `args` and waits for its window.
    RunningSwarm &start(const std::vector<std::string> &args = {"swarm"}) {
        // The new RunningSwarm is built before the assignment destroys the old one. A test that
        // starts the program twice therefore calls program.reset() in between, or both would be on
        // the display at once.
        program = std::make_unique<RunningSwarm>(x, server.name(), args);
        // A function that returns a value cannot use ASSERT_NE, so a missing window is recorded
        // here and the test goes on. Tests that need a valid window id assert it again.
        EXPECT_NE(program->window(), static_cast<Window>(None)) << "no window appeared";
        return *program;
    }

    // Declaration order matters: x connects to the server's display, and members are destroyed in
    // reverse, so the program goes first, then the connection, then the server.
    VirtualDisplay server;
    XClient x{server.name()};
    std::unique_ptr<RunningSwarm> program;
};

TEST_F(Program, OpensItsWindowAtTheTopLeftTitledWithItsName) {
    const Window window = start({"swarm-under-test"}).window();
    ASSERT_NE(window, static_cast<Window>(None));
    const WindowGeometry geometry = x.geometry(window);
    EXPECT_EQ(geometry.x, 0);
    EXPECT_EQ(geometry.y, 0);
    EXPECT_EQ(geometry.width, windowWidth);
    EXPECT_EQ(geometry.height, windowHeight);
    EXPECT_EQ(x.title(window), "swarm-under-test");
}

TEST_F(Program, WithoutANameItsWindowIsTitledSwarm) {
    // Two ways of having no name: an argument vector holding one empty string, and one with no
    // entries, which has no argv[0] to read.
    for (const auto &args : {std::vector<std::string>{""}, std::vector<std::string>{}}) {
        SCOPED_TRACE(args.empty() ? "no arguments at all" : "an empty name");
        const Window window = start(args).window();
        ASSERT_NE(window, static_cast<Window>(None));
        EXPECT_EQ(x.title(window), "swarm");
        program.reset();
    }
}

TEST_F(Program, AnimatesWithoutPauseOnBlue) {
    RunningSwarm &swarm = start();
    x.movePointer(600, 400);
    ASSERT_TRUE(swarm.gathersAround(600, 400));
    const Capture first = x.capture(swarm.window());
    EXPECT_EQ(first.at(0, 0), background);
    EXPECT_EQ(first.at(windowWidth - 1, windowHeight - 1), background);
    // The pointer has not moved since the first capture, so only the animation itself can make a
    // later picture differ.
    EXPECT_TRUE(swarm.eventually([&](const Capture &later) { return !(later == first); }, 5s))
        << "the picture did not change with the pointer still";
}

TEST_F(Program, ACloseRequestEndsIt) {
    RunningSwarm &swarm = start();
    x.requestClose(swarm.window());
    const auto status = swarm.process().waitForExit(10s);
    ASSERT_TRUE(status.has_value()) << "still running 10 s after WM_DELETE_WINDOW";
    // Only death by a signal fails here; an exit status other than zero passes.
    EXPECT_FALSE(WIFSIGNALED(*status)) << describeStatus(*status);
}

TEST_F(Program, TheSwarmFollowsThePointer) {
    RunningSwarm &swarm = start();
    for (const auto &[pointerX, pointerY] : {std::pair{600, 400}, {200, 150}, {1000, 650}}) {
        SCOPED_TRACE("pointer at (" + std::to_string(pointerX) + ", " + std::to_string(pointerY) +
                     ")");
        x.movePointer(pointerX, pointerY);
        EXPECT_TRUE(swarm.gathersAround(pointerX, pointerY));
    }
}

TEST_F(Program, LeavingTheWindowLeavesTheTargetAtTheLastReportedPosition) {
    RunningSwarm &swarm = start();
    x.movePointer(600, 400);
    ASSERT_TRUE(swarm.gathersAround(600, 400));
    x.movePointer(1700, 1150); // off the window, onto the bare screen
    EXPECT_TRUE(swarm.staysAround(600, 400, 700ms));
    x.movePointer(1000, 650);
    EXPECT_TRUE(swarm.gathersAround(1000, 650)) << "not following again on its return";
}

TEST_F(Program, ADragWithAButtonHeldLeavesTheTargetWhereItWas) {
    RunningSwarm &swarm = start();
    x.movePointer(600, 400);
    ASSERT_TRUE(swarm.gathersAround(600, 400));

    for (unsigned button : {1u, 3u}) {
        SCOPED_TRACE("button " + std::to_string(button));
        x.pressButton(button);
        for (int step = 1; step <= 10; ++step) {
            // Each step goes 40 pixels left and 25 up, so the tenth ends at (200, 150), far enough
            // from (600, 400) to show a swarm that follows the drag.
            x.movePointer(600 - 40 * step, 400 - 25 * step);
        }
        EXPECT_TRUE(swarm.staysAround(600, 400, 700ms)) << "the swarm followed the drag";
        x.releaseButton(button);
        // The drag left the pointer at (200, 150). The target lies 5 pixels off in both
        // directions, so that this is a real movement, made with no button held.
        x.movePointer(205, 155);
        EXPECT_TRUE(swarm.gathersAround(205, 155)) << "not following again after the release";
        // Back to the starting point for the next button. The assertion stops the test if that
        // fails, since the next pass measures against this position.
        x.movePointer(600, 400);
        ASSERT_TRUE(swarm.gathersAround(600, 400));
    }
}

TEST_F(Program, KeysOtherThanEscapeLeaveItRunningAndFollowing) {
    RunningSwarm &swarm = start();
    x.movePointer(600, 400);
    ASSERT_TRUE(swarm.gathersAround(600, 400));
    for (unsigned long key :
         {XK_f, XK_F, XK_Left, XK_Up, XK_Right, XK_Down, XK_d, XK_e, XK_g, XK_q, XK_space,
          XK_Return, XK_F1, XK_F12, XK_Home, XK_Page_Down, XK_Shift_L, XK_Control_L, XK_Alt_L}) {
        x.tapKey(key);
    }
    // A position the swarm has not been at yet: gathering there shows that motion is still handled
    // after all the keys.
    x.movePointer(1000, 650);
    EXPECT_TRUE(swarm.gathersAround(1000, 650));
    EXPECT_TRUE(swarm.process().running());
    EXPECT_EQ(swarm.quitWithEscape(), "");
}

TEST_F(Program, EscapeEndsItWithStatusZeroWhileItAnimates) {
    RunningSwarm &swarm = start();
    x.movePointer(600, 400);
    ASSERT_TRUE(swarm.gathersAround(600, 400));
    EXPECT_EQ(swarm.quitWithEscape(), "");
}

} // namespace
