// SPDX-FileCopyrightText: 2026 The swarm developers
// SPDX-License-Identifier: MIT
// The real swarm executable on a private Xvfb, watched and driven from outside
// through Xlib and XTest, as a person at the screen would.
#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "support/virtual_display.h"
#include "support/x_client.h"

namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t background = 0x0000FF;
constexpr int width = 1280;
constexpr int height = 1024;

// At the swarm's depth one world unit spans 512 / (50 tan 35°) = 14.62 pixels,
// so a pointer pixel (0.1 unit) is 1.462 window pixels, and the pointer at
// (600, 400) puts the target at the window's centre.
constexpr double pixelsPerUnit = 512.0 / 35.0103;
// No member strays more than 18 units from the target in either axis; a tilted
// cube reaches 0.26 units further, a little more where it leans towards the eye.
constexpr double swarmReach = (18.0 + 0.26) * pixelsPerUnit * 50.0 / 49.74 + 2.0;

struct Point {
    double x;
    double y;
};
Point targetOnWindow(int pointerX, int pointerY) {
    return {width / 2.0 + (pointerX - 600) * 0.1 * pixelsPerUnit,
            height / 2.0 + (pointerY - 400) * 0.1 * pixelsPerUnit};
}

struct Coverage {
    int cubePixels = 0; // pixels that are not background
    int strays = 0;     // of those, pixels farther from the target than any member can be
};
Coverage coverageAround(const Capture &capture, Point target) {
    Coverage result;
    for (int y = 0; y < capture.height; ++y) {
        for (int x = 0; x < capture.width; ++x) {
            if (capture.at(x, y) != background) {
                ++result.cubePixels;
                result.strays += std::max(std::fabs(x + 0.5 - target.x),
                                          std::fabs(y + 0.5 - target.y)) > swarmReach;
            }
        }
    }
    return result;
}

class Program : public ::testing::Test {
protected:
    VirtualDisplay server;
    XClient x{server.name()};

    // Starts swarm with the argument vector `args` and waits for its window.
    Window start(const std::vector<std::string> &args, const std::string &title) {
        program = std::make_unique<ChildProcess>(SWARM_EXECUTABLE, args, server.name());
        const Window window = x.waitForWindow(title, 20s);
        EXPECT_NE(window, static_cast<Window>(None)) << "no window titled \"" << title << '"';
        return window;
    }

    // True once `holds` is true of a capture taken within `timeout`.
    bool eventually(Window window, const std::function<bool(const Capture &)> &holds,
                    std::chrono::milliseconds timeout = 10s) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        do {
            if (holds(x.capture(window))) {
                return true;
            }
            std::this_thread::sleep_for(20ms);
        } while (std::chrono::steady_clock::now() < deadline);
        return false;
    }

    // Waits until the swarm gathers about the pointer's target.
    bool swarmsAround(Window window, int pointerX, int pointerY) {
        return eventually(window, [&](const Capture &capture) {
            const Coverage coverage = coverageAround(capture, targetOnWindow(pointerX, pointerY));
            return coverage.cubePixels >= 20 && coverage.strays == 0;
        });
    }

    // True if every capture over `span` shows the swarm about the target.
    bool staysAround(Window window, int pointerX, int pointerY, std::chrono::milliseconds span) {
        const auto end = std::chrono::steady_clock::now() + span;
        do {
            const Coverage coverage =
                coverageAround(x.capture(window), targetOnWindow(pointerX, pointerY));
            if (coverage.cubePixels < 20 || coverage.strays != 0) {
                return false;
            }
        } while (std::chrono::steady_clock::now() < end);
        return true;
    }

    void expectEscapeEndsItSilently() {
        ASSERT_TRUE(program->running());
        x.tapKey(XK_Escape);
        const auto status = program->waitForExit(10s);
        ASSERT_TRUE(status.has_value()) << "still running 10 s after Escape";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << describeStatus(*status);
        EXPECT_EQ(program->standardOutput(), "");
        EXPECT_EQ(program->standardError(), "");
    }

    std::unique_ptr<ChildProcess> program;
};

TEST_F(Program, OpensItsWindowAtTheTopLeftTitledWithItsName) {
    const Window window = start({"swarm-under-test"}, "swarm-under-test");
    ASSERT_NE(window, static_cast<Window>(None));
    const WindowGeometry geometry = x.geometry(window);
    EXPECT_EQ(geometry.x, 0);
    EXPECT_EQ(geometry.y, 0);
    EXPECT_EQ(geometry.width, width);
    EXPECT_EQ(geometry.height, height);
    EXPECT_EQ(x.title(window), "swarm-under-test");
}

TEST_F(Program, WithoutANameItsWindowIsTitledSwarm) {
    for (const auto &args : {std::vector<std::string>{""}, std::vector<std::string>{}}) {
        SCOPED_TRACE(args.empty() ? "no arguments at all" : "an empty name");
        const Window window = start(args, "swarm");
        EXPECT_NE(window, static_cast<Window>(None));
        program.reset();
        x.sync();
    }
}

TEST_F(Program, AnimatesWithoutPauseOnBlue) {
    const Window window = start({"swarm"}, "swarm");
    ASSERT_NE(window, static_cast<Window>(None));
    x.movePointer(600, 400);
    ASSERT_TRUE(swarmsAround(window, 600, 400));
    const Capture first = x.capture(window);
    EXPECT_EQ(first.at(0, 0), background);
    EXPECT_EQ(first.at(width - 1, height - 1), background);
    EXPECT_TRUE(eventually(
        window, [&](const Capture &later) { return !(later == first); }, 5s))
        << "the picture did not change with the pointer still";
}

TEST_F(Program, ACloseRequestEndsIt) {
    const Window window = start({"swarm"}, "swarm");
    ASSERT_NE(window, static_cast<Window>(None));
    x.requestClose(window);
    const auto status = program->waitForExit(10s);
    ASSERT_TRUE(status.has_value()) << "still running 10 s after WM_DELETE_WINDOW";
    EXPECT_FALSE(WIFSIGNALED(*status)) << describeStatus(*status);
}

TEST_F(Program, TheSwarmFollowsThePointer) {
    const Window window = start({"swarm"}, "swarm");
    ASSERT_NE(window, static_cast<Window>(None));
    x.movePointer(600, 400);
    EXPECT_TRUE(swarmsAround(window, 600, 400)) << "not gathered at the window's centre";
    x.movePointer(200, 150);
    EXPECT_TRUE(swarmsAround(window, 200, 150)) << "not gathered about pointer (200, 150)";
    x.movePointer(1000, 650);
    EXPECT_TRUE(swarmsAround(window, 1000, 650)) << "not gathered about pointer (1000, 650)";
}

TEST_F(Program, LeavingTheWindowLeavesTheTargetAtTheLastReportedPosition) {
    const Window window = start({"swarm"}, "swarm");
    ASSERT_NE(window, static_cast<Window>(None));
    x.movePointer(600, 400);
    ASSERT_TRUE(swarmsAround(window, 600, 400));
    x.movePointer(1700, 1150); // off the window, onto the bare screen
    EXPECT_TRUE(staysAround(window, 600, 400, 700ms));
    x.movePointer(1000, 650);
    EXPECT_TRUE(swarmsAround(window, 1000, 650)) << "not following again on its return";
}

TEST_F(Program, ADragWithAButtonHeldLeavesTheTargetWhereItWas) {
    const Window window = start({"swarm"}, "swarm");
    ASSERT_NE(window, static_cast<Window>(None));
    x.movePointer(600, 400);
    ASSERT_TRUE(swarmsAround(window, 600, 400));

    for (unsigned button : {1u, 3u}) {
        SCOPED_TRACE("button " + std::to_string(button));
        x.pressButton(button);
        for (int step = 1; step <= 10; ++step) {
            x.movePointer(600 - 40 * step, 400 - 25 * step);
        }
        EXPECT_TRUE(staysAround(window, 600, 400, 700ms)) << "the swarm followed the drag";
        x.releaseButton(button);
        x.movePointer(205, 155);
        EXPECT_TRUE(swarmsAround(window, 205, 155)) << "not following again after the release";
        x.movePointer(600, 400);
        ASSERT_TRUE(swarmsAround(window, 600, 400));
    }
}

TEST_F(Program, KeysOtherThanEscapeLeaveItRunningAndFollowing) {
    const Window window = start({"swarm"}, "swarm");
    ASSERT_NE(window, static_cast<Window>(None));
    x.movePointer(600, 400);
    ASSERT_TRUE(swarmsAround(window, 600, 400));
    for (unsigned long key :
         {XK_f, XK_F, XK_Left, XK_Up, XK_Right, XK_Down, XK_d, XK_e, XK_g, XK_space, XK_Return,
          XK_F1, XK_F12, XK_Home, XK_Page_Down, XK_Shift_L, XK_Control_L, XK_Alt_L}) {
        x.tapKey(key);
    }
    x.movePointer(1000, 650);
    EXPECT_TRUE(swarmsAround(window, 1000, 650));
    EXPECT_TRUE(program->running());
    expectEscapeEndsItSilently();
}

TEST_F(Program, EscapeEndsItWithStatusZeroWhileItAnimates) {
    const Window window = start({"swarm"}, "swarm");
    ASSERT_NE(window, static_cast<Window>(None));
    x.movePointer(600, 400);
    ASSERT_TRUE(swarmsAround(window, 600, 400));
    expectEscapeEndsItSilently();
}

} // namespace
