// SPDX-FileCopyrightText: 2026 The swarm developers
// SPDX-License-Identifier: MIT
// The real swarm on the desktops people use, rather than a bare X server:
// under a reparenting window manager (Debian's openbox), and in a Wayland
// session through XWayland (a headless weston). The tests start each of them
// themselves, on a private display or socket, and stop them afterwards.
#include <gtest/gtest.h>

#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "harness/child_process.h"
#include "harness/polling.h"
#include "harness/running_swarm.h"
#include "harness/temporary_file.h"
#include "harness/view.h"
#include "harness/virtual_display.h"
#include "harness/x_client.h"

namespace {

using namespace std::chrono_literals;

// openbox managing the screen of `server`. Its configuration, cache and data
// directories are its own, so no user's settings apply. It announces itself on
// the root window before it has loaded its theme and fonts, and a window mapped
// in that gap is never managed; so it counts as ready only once it has framed
// a probe window, mapped again until it is.
class Openbox {
public:
    Openbox(const VirtualDisplay &server, XClient &x)
        : process_(OPENBOX, {"openbox"}, server.name(),
                   {"XDG_CONFIG_HOME=" + home_.path(), "XDG_CACHE_HOME=" + home_.path(),
                    "XDG_DATA_HOME=" + home_.path()}) {
        if (!announced(x)) {
            ADD_FAILURE() << "openbox did not take the screen within 20 s: "
                          << process_.standardError();
        } else if (!framesAProbe(x)) {
            ADD_FAILURE() << "openbox took the screen but framed no window within 20 s: "
                          << process_.standardError();
        }
    }

private:
    static bool announced(XClient &x) {
        const Atom check = XInternAtom(x.display(), "_NET_SUPPORTING_WM_CHECK", False);
        const Atom selection = XInternAtom(x.display(), "WM_S0", False);
        return waitUntil(
            [&] {
                int count = 0;
                Atom *atoms = XListProperties(x.display(), DefaultRootWindow(x.display()), &count);
                const bool listed =
                    atoms != nullptr && std::find(atoms, atoms + count, check) != atoms + count;
                if (atoms != nullptr) {
                    XFree(atoms);
                }
                return listed && XGetSelectionOwner(x.display(), selection) != None;
            },
            20s);
    }

    static bool framesAProbe(XClient &x) {
        Display *display = x.display();
        const Window probe =
            XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
        const bool framed = waitUntil(
            [&] {
                XMapWindow(display, probe);
                x.sync();
                return x.topLevel(probe) != probe;
            },
            20s, 200ms);
        XDestroyWindow(display, probe);
        x.sync();
        return framed;
    }

    TemporaryDirectory home_{"openbox"};
    ChildProcess process_;
};

// A screen with openbox managing it, and the test's connection to it.
struct ManagedScreen {
    explicit ManagedScreen(const std::string &screen) : server(screen) {}

    VirtualDisplay server;
    XClient x{server.name()};
    Openbox openbox{server, x};
};

class WindowManager : public ::testing::Test {
protected:
    ManagedScreen desktop{"1920x1200x24"};
    XClient &x = desktop.x;

    // Moves the pointer to pixel (pointerX, pointerY) of `window`.
    void pointAt(Window window, int pointerX, int pointerY) {
        const WindowGeometry geometry = x.geometry(window);
        x.movePointer(geometry.x + pointerX, geometry.y + pointerY);
    }
};

TEST_F(WindowManager, MapsTheWindowTitledWithItsNameInAFrameAtTheTopLeft) {
    RunningSwarm swarm(x, desktop.server.name(), {"swarm-under-openbox"});
    const Window window = swarm.window();
    ASSERT_NE(window, static_cast<Window>(None)) << swarm.noWindowReport();
    EXPECT_EQ(x.title(window), "swarm-under-openbox");
    EXPECT_EQ(x.windowManagerState(window), NormalState);

    const Window frame = x.topLevel(window);
    ASSERT_NE(frame, window) << "the window was not reparented: no window manager at work";
    const WindowGeometry outer = x.geometry(frame);
    EXPECT_EQ(outer.x, 0);
    EXPECT_EQ(outer.y, 0);
    // The client area keeps its size and lies within the frame, below a title bar.
    const WindowGeometry inner = x.geometry(window);
    EXPECT_EQ(inner.width, windowWidth);
    EXPECT_EQ(inner.height, windowHeight);
    EXPECT_GE(inner.x, outer.x);
    EXPECT_GT(inner.y, outer.y);
    EXPECT_LE(inner.x + inner.width, outer.x + outer.width);
    EXPECT_LE(inner.y + inner.height, outer.y + outer.height);
}

TEST_F(WindowManager, TheSwarmFollowsThePointerOverTheFramedWindow) {
    RunningSwarm swarm(x, desktop.server.name(), {"swarm"});
    const Window window = swarm.window();
    ASSERT_NE(window, static_cast<Window>(None)) << swarm.noWindowReport();
    for (const auto &[pointerX, pointerY] : {std::pair{600, 400}, {200, 150}, {1000, 650}}) {
        SCOPED_TRACE("pointer at (" + std::to_string(pointerX) + ", " + std::to_string(pointerY) +
                     ") of the window");
        pointAt(window, pointerX, pointerY);
        EXPECT_TRUE(swarm.gathersAround(pointerX, pointerY));
    }
}

TEST_F(WindowManager, ClosingThroughTheManagerEndsItWithStatusZeroAndNothingPrinted) {
    RunningSwarm swarm(x, desktop.server.name(), {"swarm"});
    const Window window = swarm.window();
    ASSERT_NE(window, static_cast<Window>(None)) << swarm.noWindowReport();
    x.closeThroughWindowManager(window);
    const auto status = swarm.process().waitForExit(10s);
    ASSERT_TRUE(status.has_value()) << "still running 10 s after _NET_CLOSE_WINDOW";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << describeStatus(*status);
    EXPECT_EQ(swarm.process().standardOutput(), "");
    EXPECT_EQ(swarm.process().standardError(), "");
}

// Iconified, the window is unmapped and the program keeps running; restored,
// by activation as a task bar does or by mapping it again as the ICCCM has a
// client do, it animates and follows the pointer again. No OpenGL error
// arises on the way.
TEST_F(WindowManager, IconifyingAndRestoringKeepsItAnimatingWithoutGlErrors) {
    TemporaryFile glLog("gl-errors");
    RunningSwarm swarm(x, desktop.server.name(), {"swarm"},
                       {preloading(GL_ERROR_PROBE), "SWARM_GL_ERROR_LOG=" + glLog.path()});
    const Window window = swarm.window();
    ASSERT_NE(window, static_cast<Window>(None)) << swarm.noWindowReport();
    pointAt(window, 600, 400);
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
             XMapWindow(x.display(), window);
             x.sync();
         },
         200, 150},
    };
    for (const auto &restoration : restorations) {
        SCOPED_TRACE(restoration.how);
        x.iconify(window);
        ASSERT_TRUE(waitUntil([&] { return x.windowManagerState(window) == IconicState; }, 10s))
            << "not iconified";
        std::this_thread::sleep_for(500ms);
        ASSERT_TRUE(swarm.process().running()) << swarm.process().standardError();

        restoration.restore();
        ASSERT_TRUE(waitUntil([&] { return x.windowManagerState(window) == NormalState; }, 10s))
            << "not restored";
        ASSERT_EQ(x.waitForWindow(swarm.process().pid(), 10s), window) << "not viewable again";
        // Under openbox the first motion just after the window is back may
        // not reach it, so the pointer moves until the program has seen it,
        // as a hand on the mouse goes on moving.
        const int pointerX = restoration.pointerX;
        const int pointerY = restoration.pointerY;
        EXPECT_TRUE(waitUntil(
            [&] {
                pointAt(window, pointerX + 1, pointerY);
                pointAt(window, pointerX, pointerY);
                return swarm.gathersAround(pointerX, pointerY, 500ms);
            },
            10s));
        const Capture first = x.capture(window);
        EXPECT_TRUE(swarm.eventually([&](const Capture &later) { return !(later == first); }, 5s))
            << "the picture did not change with the pointer still";
    }
    EXPECT_EQ(swarm.quitWithEscape(), "");
    EXPECT_EQ(glLog.contents(), "checking\n") << "the probe saw no swap, or OpenGL errors";
}

// The view of the last frame the view probe reported: the viewport's size and
// the projection's first two diagonal elements.
struct FrameView {
    int width = 0;
    int height = 0;
    float xScale = 0; // cot(fovy / 2) / aspect
    float yScale = 0; // cot(fovy / 2)
};
std::optional<FrameView> lastFrameView(const TemporaryFile &log) {
    std::istringstream lines(log.contents());
    std::optional<FrameView> last;
    std::string line;
    while (std::getline(lines, line) && !lines.eof()) {
        std::istringstream fields(line);
        FrameView view;
        std::string xScale;
        std::string yScale;
        if (fields >> view.width >> view.height >> xScale >> yScale) {
            view.xScale = std::strtof(xScale.c_str(), nullptr);
            view.yScale = std::strtof(yScale.c_str(), nullptr);
            last = view;
        }
    }
    return last;
}

// On a 1024 x 768 screen openbox leaves the window at the size the program
// asked for, since that size is the user's (USSize): 1280 x 1024, running off
// the screen's edges. Maximised, the manager fits it to the screen, a shape
// other than the opening one. Either way the frames must be drawn for the size
// the window actually has: a viewport of that size and a 70 degree vertical
// field of view at that aspect (a projection kept at 1280 / 1024 would stretch
// the picture sideways, by 9 % at the maximised shape), and the swarm where
// that view puts it.
TEST(SmallScreen, TheProjectionFollowsTheSizeTheWindowIsGivenUnstretched) {
    constexpr int screenWidth = 1024;
    constexpr int screenHeight = 768;
    ManagedScreen desktop(std::to_string(screenWidth) + "x" + std::to_string(screenHeight) + "x24");
    XClient &x = desktop.x;
    const TemporaryFile viewLog("view");
    RunningSwarm swarm(x, desktop.server.name(), {"swarm"},
                       {preloading(VIEW_PROBE), "SWARM_VIEW_LOG=" + viewLog.path()});
    const Window window = swarm.window();
    ASSERT_NE(window, static_cast<Window>(None)) << swarm.noWindowReport();

    // The window's size, and the part of it that lies on the screen.
    WindowGeometry geometry;
    int visibleWidth = 0;
    int visibleHeight = 0;
    const auto measure = [&] {
        geometry = x.geometry(window);
        visibleWidth = std::min(geometry.width, screenWidth - geometry.x);
        visibleHeight = std::min(geometry.height, screenHeight - geometry.y);
    };
    // Gathered about the target of window pixel (pointerX, pointerY).
    const auto gathersAround = [&](int pointerX, int pointerY) {
        x.movePointer(geometry.x + pointerX, geometry.y + pointerY);
        return waitUntil(
            [&] {
                const Coverage coverage = coverageAround(
                    x.capture(window, visibleWidth, visibleHeight),
                    targetOnWindow(pointerX, pointerY, geometry.width, geometry.height),
                    swarmReach(geometry.height));
                return coverage.cubePixels >= 20 && coverage.strays == 0;
            },
            10s);
    };
    // Frames come drawn for the window's current size, with the view's shape.
    const auto drawnForItsSize = [&] {
        std::optional<FrameView> view;
        const bool sized = waitUntil(
            [&] {
                view = lastFrameView(viewLog);
                return view && view->width == geometry.width && view->height == geometry.height;
            },
            10s);
        ASSERT_TRUE(sized) << "no frame drawn with a " << geometry.width << " x " << geometry.height
                           << " viewport";
        const double cotangent = 1.0 / std::tan(35.0 * M_PI / 180.0);
        const double aspect = static_cast<double>(geometry.width) / geometry.height;
        EXPECT_NEAR(view->yScale, cotangent, 1e-6 * cotangent) << "not a 70 degree view";
        EXPECT_NEAR(view->xScale, cotangent / aspect, 1e-6 * cotangent)
            << "drawn for an aspect of " << view->yScale / view->xScale << ", not " << aspect;
    };

    measure();
    SCOPED_TRACE("as placed: " + std::to_string(geometry.width) + " x " +
                 std::to_string(geometry.height));
    EXPECT_EQ(geometry.width, windowWidth);
    EXPECT_EQ(geometry.height, windowHeight);
    drawnForItsSize();
    EXPECT_TRUE(gathersAround(600, 400)) << "not at the window's centre";

    x.maximize(window);
    ASSERT_TRUE(waitUntil(
        [&] {
            measure();
            return geometry.width <= screenWidth && geometry.height <= screenHeight;
        },
        10s))
        << "not fitted to the screen";
    SCOPED_TRACE("maximised: " + std::to_string(geometry.width) + " x " +
                 std::to_string(geometry.height));
    ASSERT_NE(geometry.width * windowHeight, geometry.height * windowWidth)
        << "maximised to the opening shape, which cannot show a stretch";
    drawnForItsSize();
    for (const auto &[pointerX, pointerY] : {std::pair{600, 400}, {350, 280}, {850, 520}}) {
        EXPECT_TRUE(gathersAround(pointerX, pointerY))
            << "not about the target of pointer (" << pointerX << ", " << pointerY << ")";
    }
}

// A headless weston with XWayland: a Wayland session with no screen, on a
// socket in a runtime directory of its own. XWayland takes the first free X
// display number, which weston's log names, and starts at the first X client.
class Weston {
public:
    Weston()
        : process_(WESTON,
                   {"weston", "--backend=headless-backend.so", "--xwayland", "--socket=swarm-test",
                    "--log=" + log_.path()},
                   "", {"XDG_RUNTIME_DIR=" + runtime_.path(), "WAYLAND_DISPLAY="}) {
        const std::regex listening("xserver listening on display (:[0-9]+)");
        waitUntil(
            [&] {
                const std::string log = log_.contents();
                std::smatch match;
                if (std::regex_search(log, match, listening)) {
                    display_ = match[1];
                }
                return !display_.empty() || !process_.running();
            },
            20s);
        if (display_.empty()) {
            ADD_FAILURE() << "weston named no X display within 20 s: " << log_.contents()
                          << process_.standardError();
        }
    }

    const std::string &display() const { return display_; }
    // Ends the session as a logout does, and waits for weston to go.
    void end() {
        kill(process_.pid(), SIGTERM);
        EXPECT_TRUE(process_.waitForExit(10s).has_value()) << "weston still running 10 s later";
    }

private:
    TemporaryDirectory runtime_{"wayland"};
    TemporaryFile log_{"weston-log"};
    ChildProcess process_;
    std::string display_;
};

// How many times the window's contents change within `span`, as its X server
// sees them (XDamage): at most one for each frame the program draws.
int contentUpdates(XClient &x, Window window, std::chrono::milliseconds span) {
    Display *display = x.display();
    int eventBase = 0;
    int errorBase = 0;
    if (!XDamageQueryExtension(display, &eventBase, &errorBase)) {
        ADD_FAILURE() << "the X server has no XDamage extension";
        return 0;
    }
    const Damage damage = XDamageCreate(display, window, XDamageReportNonEmpty);
    int updates = 0;
    const auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == eventBase + XDamageNotify) {
                ++updates;
                XDamageSubtract(display, damage, None, None); // report the next change too
            }
        }
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, 10);
    }
    XDamageDestroy(display, damage);
    x.sync();
    return updates;
}

// Synthetic input (XTest) is left out here: Debian 12's XWayland under a
// headless weston crashes on it.
TEST(Wayland, UnderXWaylandTheWindowAppearsFramesKeepComingAndEndingTheSessionEndsIt) {
    Weston weston;
    ASSERT_FALSE(weston.display().empty());
    ChildProcess program(builtSwarm, {"swarm"}, weston.display());
    {
        // The test's own connection must close before the session ends.
        XClient x(weston.display());
        const Window window = x.waitForWindow(program.pid(), 30s);
        ASSERT_NE(window, static_cast<Window>(None)) << "no window: " << program.standardError();
        EXPECT_EQ(x.title(window), "swarm");
        for (int second = 1; second <= 3; ++second) {
            EXPECT_GE(contentUpdates(x, window, 1s), 5) << "too few frames in second " << second;
        }
    }
    weston.end();
    const auto status = program.waitForExit(5s);
    ASSERT_TRUE(status.has_value()) << "still running 5 s after the session ended";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) != 0) << describeStatus(*status);
}

} // namespace
