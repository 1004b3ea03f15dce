// SPDX-FileCopyrightText: 2026 The swarm developers
// SPDX-License-Identifier: MIT
// The real swarm executable on a private Xvfb, watched and driven from outside
// through Xlib and XTest, as a person at the screen would.
#include <gtest/gtest.h>

#include <GL/glx.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "harness/polling.h"
#include "harness/running_swarm.h"
#include "harness/temporary_file.h"
#include "harness/virtual_display.h"
#include "harness/x_client.h"
#include "swarm/swarm.h"

namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t background = 0x0000FF;
// A place on the 1920 x 1200 screen beyond the 1280 x 1024 window.
constexpr int offWindowX = 1900;
constexpr int offWindowY = 1190;

// The placements of one frame: the x and y of each glTranslatef, in order.
using Placements = std::vector<float>;

// The frames a placement log holds, complete lines only.
std::vector<Placements> framesIn(const std::string &log) {
    std::vector<Placements> frames;
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line) && !lines.eof()) {
        Placements frame;
        std::istringstream numbers(line);
        std::string number;
        while (numbers >> number) {
            frame.push_back(std::strtof(number.c_str(), nullptr));
        }
        frames.push_back(frame);
    }
    return frames;
}

// What the renderer places for the swarm record as it stands.
Placements placementsOf(const SwarmState &state) {
    Placements placements;
    for (int i = 0; i < SWARM_SIZE; ++i) {
        placements.push_back(state.memberX[i] - 60.0f);
        placements.push_back(40.0f - state.memberY[i]);
    }
    return placements;
}

class Program : public ::testing::Test {
protected:
    // Starts swarm with the argument vector `args` and waits for its window.
    RunningSwarm &start(const std::vector<std::string> &args = {"swarm"}) {
        program = std::make_unique<RunningSwarm>(x, server.name(), args);
        EXPECT_NE(program->window(), static_cast<Window>(None)) << program->noWindowReport();
        return *program;
    }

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

// What GLX says of the visual the program's window was made with.
TEST_F(Program, ItsWindowIsDoubleBufferedRgbaWithADepthBuffer) {
    const Window window = start().window();
    ASSERT_NE(window, static_cast<Window>(None));
    XWindowAttributes attributes;
    ASSERT_NE(XGetWindowAttributes(x.display(), window, &attributes), 0);
    XVisualInfo wanted{};
    wanted.visualid = XVisualIDFromVisual(attributes.visual);
    int count = 0;
    XVisualInfo *visual = XGetVisualInfo(x.display(), VisualIDMask, &wanted, &count);
    ASSERT_NE(visual, nullptr);
    const auto config = [&](int attribute) {
        int value = -1;
        EXPECT_EQ(glXGetConfig(x.display(), visual, attribute, &value), 0);
        return value;
    };
    EXPECT_EQ(config(GLX_USE_GL), True);
    EXPECT_EQ(config(GLX_RGBA), True);
    EXPECT_EQ(config(GLX_DOUBLEBUFFER), True);
    EXPECT_GT(config(GLX_DEPTH_SIZE), 0);
    XFree(visual);
}

TEST_F(Program, WithoutANameItsWindowIsTitledSwarm) {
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
    EXPECT_TRUE(swarm.eventually([&](const Capture &later) { return !(later == first); }, 5s))
        << "the picture did not change with the pointer still";
}

// Until the pointer first moves over the window the target is pixel (0, 0),
// world (-60, 40), beyond the top-left corner of the view.
TEST_F(Program, BeforeThePointerComesTheSwarmKeepsToItsInitialTarget) {
    x.movePointer(offWindowX, offWindowY);
    x.sync();
    RunningSwarm &swarm = start();
    ASSERT_NE(swarm.window(), static_cast<Window>(None));
    // The first frame is drawn once the window shows the background.
    ASSERT_TRUE(swarm.eventually([](const Capture &capture) {
        return !capture.pixels.empty() &&
               capture.at(windowWidth - 1, windowHeight - 1) == background;
    }));
    const WindowPoint target = targetOnWindow(0, 0);
    // A second of frames, and at least five captures however slow they are.
    const auto end = std::chrono::steady_clock::now() + 1s;
    for (int captures = 0;
         (captures < 5 || std::chrono::steady_clock::now() < end) && !HasFailure(); ++captures) {
        const Capture capture = x.capture(swarm.window());
        ASSERT_EQ(capture.width, windowWidth);
        EXPECT_EQ(coverageAround(capture, target).strays, 0)
            << "cube pixels beyond the reach of world (-60, 40)";
    }
}

// Every frame the program draws is exactly one motion step on from the one
// before: the placements it draws, recorded inside it, follow the model
// stepped once per frame, bit for bit.
TEST_F(Program, ConsecutiveFramesAreOneMotionStepApart) {
    x.movePointer(offWindowX, offWindowY); // the target stays at pixel (0, 0)
    x.sync();
    const TemporaryFile log("placements");
    program = std::make_unique<RunningSwarm>(
        x, server.name(), std::vector<std::string>{"swarm"},
        std::vector<std::string>{preloading(PLACEMENT_RECORDER),
                                 "SWARM_PLACEMENT_LOG=" + log.path()});
    ASSERT_NE(program->window(), static_cast<Window>(None));
    constexpr size_t framesWanted = 60;
    std::vector<Placements> frames;
    waitUntil([&] { return (frames = framesIn(log.contents())).size() >= framesWanted; }, 20s);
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

TEST_F(Program, ACloseRequestEndsIt) {
    RunningSwarm &swarm = start();
    x.requestClose(swarm.window());
    const auto status = swarm.process().waitForExit(10s);
    ASSERT_TRUE(status.has_value()) << "still running 10 s after WM_DELETE_WINDOW";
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
            x.movePointer(600 - 40 * step, 400 - 25 * step);
        }
        EXPECT_TRUE(swarm.staysAround(600, 400, 700ms)) << "the swarm followed the drag";
        x.releaseButton(button);
        x.movePointer(205, 155);
        EXPECT_TRUE(swarm.gathersAround(205, 155)) << "not following again after the release";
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
