// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The real cubeswarm under a reparenting window manager (Debian's openbox), on a
// screen of its own, beyond the scenarios it passes there too: titled and
// framed, closed through the manager, iconified and restored, and on a screen
// smaller than its window.
#include <gtest/gtest.h>

#include <X11/Xutil.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "harness/expected.h"
#include "harness/gl_error_log.h"
#include "harness/managed_screen.h"
#include "harness/polling.h"
#include "harness/running_swarm.h"
#include "harness/swarm_picture.h"
#include "harness/time_bounds.h"
#include "harness/view.h"
#include "harness/view_log.h"
#include "harness/x_client.h"

namespace {

using namespace std::chrono_literals;

TEST(WindowManager, MapsTheWindowTitledWithItsNameInAFrame) {
    ManagedScreen desktop;
    RunningSwarm swarm(desktop, {"cubeswarm-under-openbox"});
    XClient &x = swarm.x();
    const Window window = swarm.window();
    ASSERT_NE(window, static_cast<Window>(None)) << swarm.noWindowReport();
    EXPECT_EQ(x.title(window), "cubeswarm-under-openbox");
    // The manager sets WM_STATE once it manages the window, which may be just
    // after the window is viewable.
    EXPECT_TRUE(
        waitUntil([&] { return x.windowManagerState(window) == NormalState; }, lengthened(10s)))
        << "WM_STATE is " << x.windowManagerState(window) << ", not NormalState";

    const Window frame = x.topLevel(window);
    ASSERT_NE(frame, window) << "the window was not reparented: no window manager at work";
    const WindowGeometry outer = x.geometry(frame);
    // The client area lies within the frame, below a title bar.
    const WindowGeometry inner = x.geometry(window);
    EXPECT_GE(inner.x, outer.x);
    EXPECT_GT(inner.y, outer.y);
    EXPECT_LE(inner.x + inner.width, outer.x + outer.width);
    EXPECT_LE(inner.y + inner.height, outer.y + outer.height);
}

TEST(WindowManager, ClosingThroughTheManagerEndsItWithStatusZeroAndNothingPrinted) {
    ManagedScreen desktop;
    RunningSwarm swarm(desktop);
    ASSERT_NE(swarm.window(), static_cast<Window>(None)) << swarm.noWindowReport();
    swarm.x().closeThroughWindowManager(swarm.window());
    const auto bound = lengthened(10s);
    const auto status = swarm.process().waitForExit(bound);
    ASSERT_TRUE(status.has_value())
        << "still running " << spanInWords(bound) << " after _NET_CLOSE_WINDOW";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << describeStatus(*status);
    EXPECT_EQ(swarm.process().standardOutput(), "");
    EXPECT_EQ(swarm.process().standardError(), "");
}

// Iconified, the window is unmapped and the program keeps running; restored,
// by activation as a task bar does or by mapping it again as the ICCCM has a
// client do, it animates and follows the pointer again. No OpenGL error
// arises on the way.
TEST(WindowManager, IconifyingAndRestoringKeepsItAnimatingWithoutGlErrors) {
    ManagedScreen desktop;
    const GlErrorLog glLog;
    RunningSwarm swarm(desktop, {"cubeswarm"}, glLog.environment());
    XClient &x = swarm.x();
    const Window window = swarm.window();
    ASSERT_NE(window, static_cast<Window>(None)) << swarm.noWindowReport();
    swarm.pointAt(600, 400);
    ASSERT_TRUE(swarm.gathersAround(600, 400));

    const struct {
        const char *how;
        std::function<void()> restore;
        int pointerX; // where the pointer goes once it is back
        int pointerY;
    } restorations[] = {
        {"activated", [&] { x.activate(window); }, 1000, 650},
        {"mapped again",
         [&] {
             XMapWindow(x.connection(), window);
             x.sync();
         },
         200, 150},
    };
    for (const auto &restoration : restorations) {
        SCOPED_TRACE(restoration.how);
        x.iconify(window);
        ASSERT_TRUE(
            waitUntil([&] { return x.windowManagerState(window) == IconicState; }, lengthened(10s)))
            << "not iconified";
        ASSERT_TRUE(holdsThroughout([&] { return swarm.process().running(); }, 500ms))
            << swarm.process().standardError();

        restoration.restore();
        ASSERT_TRUE(
            waitUntil([&] { return x.windowManagerState(window) == NormalState; }, lengthened(10s)))
            << "not restored";
        ASSERT_EQ(x.waitForWindow(swarm.process().pid(), lengthened(10s)), window)
            << "not viewable again";
        // Under openbox the first motion just after the window is back may
        // not reach it, so the pointer moves until the program has seen it,
        // as a hand on the mouse goes on moving.
        const int pointerX = restoration.pointerX;
        const int pointerY = restoration.pointerY;
        EXPECT_TRUE(waitUntil(
            [&] {
                swarm.pointAt(pointerX + 1, pointerY);
                swarm.pointAt(pointerX, pointerY);
                return swarm.gathersAround(pointerX, pointerY, 500ms);
            },
            lengthened(10s)));
        EXPECT_TRUE(swarm.keepsChanging()) << "the picture did not change with the pointer still";
    }
    EXPECT_EQ(glLog.problems(), "");
}

// A 1024 x 768 screen openbox manages, the program on it with the view probe
// preloaded, and what the tests of that screen measure.
class WindowManagerOnASmallScreen : public ::testing::Test {
protected:
    static constexpr int screenWidth = 1024;
    static constexpr int screenHeight = 768;

    void SetUp() override {
        ASSERT_NE(window, static_cast<Window>(None)) << swarm.noWindowReport();
    }

    // Reads the window's size, and the part of it that lies on the screen.
    void measure() {
        geometry = x.geometry(window);
        visibleWidth = std::min(geometry.width, screenWidth - geometry.x);
        visibleHeight = std::min(geometry.height, screenHeight - geometry.y);
    }

    // Gathered about the target of window pixel (pointerX, pointerY), as the
    // window's measured size puts it.
    bool gathersAround(int pointerX, int pointerY) {
        swarm.pointAt(pointerX, pointerY);
        return waitUntil(
            [&] {
                return gathered(coverageAround(
                    x.capture(window, visibleWidth, visibleHeight),
                    targetOnWindow(pointerX, pointerY, geometry.width, geometry.height),
                    swarmReach(geometry.height)));
            },
            lengthened(10s));
    }

    // Frames come drawn for the window's measured size, with the view's shape.
    void expectDrawnForItsSize() {
        std::optional<FrameView> view;
        const bool sized = waitUntil(
            [&] {
                view = viewLog.lastFrame();
                return view && view->width == geometry.width && view->height == geometry.height;
            },
            lengthened(10s));
        ASSERT_TRUE(sized) << "no frame drawn with a " << geometry.width << " x " << geometry.height
                           << " viewport";
        const double cotangent = viewCotangent();
        const double aspect = static_cast<double>(geometry.width) / geometry.height;
        EXPECT_NEAR(view->yScale, cotangent, 1e-6 * cotangent)
            << "not a " << expectedFieldOfView << " degree view";
        EXPECT_NEAR(view->xScale, cotangent / aspect, 1e-6 * cotangent)
            << "drawn for an aspect of " << view->yScale / view->xScale << ", not " << aspect;
    }

    // Maximises the window; true once the manager has fitted it to the screen.
    bool maximize() {
        x.maximize(window);
        return waitUntil(
            [&] {
                measure();
                return geometry.width <= screenWidth && geometry.height <= screenHeight;
            },
            lengthened(10s));
    }

    ManagedScreen desktop{std::to_string(screenWidth) + "x" + std::to_string(screenHeight) + "x24"};
    const ViewLog viewLog{};
    RunningSwarm swarm{desktop, {"cubeswarm"}, viewLog.environment()};
    XClient &x = swarm.x();
    const Window window = swarm.window();
    WindowGeometry geometry;
    int visibleWidth = 0;
    int visibleHeight = 0;
};

// On a 1024 x 768 screen openbox leaves the window at the size the program
// asked for, since that size is the user's (USSize): 1280 x 1024, running off
// the screen's edges. Maximised, the manager fits it to the screen, a shape
// other than the opening one. Either way the frames must be drawn for the size
// the window actually has: a viewport of that size and a 70 degree vertical
// field of view at that aspect (a projection kept at 1280 / 1024 would stretch
// the picture sideways, by 9 % at the maximised shape), and the swarm where
// that view puts it.
TEST_F(WindowManagerOnASmallScreen, TheProjectionFollowsTheSizeTheWindowIsGivenUnstretched) {
    measure();
    SCOPED_TRACE("as placed: " + std::to_string(geometry.width) + " x " +
                 std::to_string(geometry.height));
    EXPECT_EQ(geometry.width, expectedWindowWidth);
    EXPECT_EQ(geometry.height, expectedWindowHeight);
    expectDrawnForItsSize();
    EXPECT_TRUE(gathersAround(600, 400)) << "not at the window's centre";

    ASSERT_TRUE(maximize()) << "not fitted to the screen";
    SCOPED_TRACE("maximised: " + std::to_string(geometry.width) + " x " +
                 std::to_string(geometry.height));
    ASSERT_NE(geometry.width * expectedWindowHeight, geometry.height * expectedWindowWidth)
        << "maximised to the opening shape, which cannot show a stretch";
    expectDrawnForItsSize();
    for (const auto &[pointerX, pointerY] : {std::pair{600, 400}, {350, 280}, {850, 520}}) {
        EXPECT_TRUE(gathersAround(pointerX, pointerY))
            << "not about the target of pointer (" << pointerX << ", " << pointerY << ")";
    }
}

} // namespace
