// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The real cubeswarm's window on a private Xvfb: its title, place and size under
// every way of starting the program, the visual it is made with, a close
// request, and a display the program cannot use; the first and the close
// request for a Windows build under wine too, whose own are in
// windows/windows_window_test.cpp.
#include <gtest/gtest.h>

#include <GL/glx.h>
#include <X11/Xutil.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "harness/child_process.h"
#include "harness/expected.h"
#include "harness/running_swarm.h"
#include "harness/time_bounds.h"
#include "harness/virtual_display.h"
#include "harness/x_client.h"

namespace {

using namespace std::chrono_literals;

// A program name of 64 KiB.
std::string hugeName() {
    std::string huge;
    for (int i = 0; huge.size() < 65536; ++i) {
        huge += static_cast<char>('a' + i % 26);
    }
    return huge;
}

// However it is started, the window opens at the top-left at its own size
// (a Windows program's frame at the top-left, and so its client area where
// this wine release's frame puts it), titled with the program's name byte for
// byte, however long and whatever its encoding, or "cubeswarm" without one
// (Windows names a program by its path, every character of it, and passes no
// other name); and Escape then ends it with status 0, printing nothing. GLUT
// takes the options it knows, and the window's place and size are set after
// it has read them; options GLUT does not know are left in the argument
// vector, where the program, which has none of its own, ignores them.
// -gldebug makes GLUT report every OpenGL error after each frame, so none may
// appear. A folder named with letters outside the ANSI code page comes
// through whole only where the program runs in UTF-8.
TEST(Window, OpensAtTheTopLeftAtItsSizeTitledWithItsNameHoweverItIsStarted) {
    const bool windows = testedSwarm().forWindows;
    // Where each case applies: everywhere, only where the program is named as
    // it is started (not on Windows), or only on Windows.
    enum class Applies : std::uint8_t { everywhere, whereNamedAsStarted, onWindows };
    std::optional<CopiedSwarm> unicode;
    if (windows) {
        unicode.emplace(unicodeFolder);
    }
    const struct {
        const char *what;
        std::vector<std::string> args;
        std::string title;
        Applies applies;
        const SwarmExecutable &executable;
    } cases[] = {
        {"a name",
         {"cubeswarm-under-test"},
         "cubeswarm-under-test",
         Applies::whereNamedAsStarted,
         testedSwarm()},
        {"an empty name", {""}, expectedFallbackTitle, Applies::whereNamedAsStarted, testedSwarm()},
        {"no arguments at all", {}, expectedFallbackTitle, Applies::everywhere, testedSwarm()},
        {"-geometry 300x200+50+60",
         {"cubeswarm", "-geometry", "300x200+50+60"},
         "cubeswarm",
         Applies::everywhere,
         testedSwarm()},
        {"-geometry 1x1",
         {"cubeswarm", "-geometry", "1x1"},
         "cubeswarm",
         Applies::everywhere,
         testedSwarm()},
        {"-geometry +700+500",
         {"cubeswarm", "-geometry", "+700+500"},
         "cubeswarm",
         Applies::everywhere,
         testedSwarm()},
        {"-geometry -0-0",
         {"cubeswarm", "-geometry", "-0-0"},
         "cubeswarm",
         Applies::everywhere,
         testedSwarm()},
        {"-geometry 4000x3000-100+20",
         {"cubeswarm", "-geometry", "4000x3000-100+20"},
         "cubeswarm",
         Applies::everywhere,
         testedSwarm()},
        {"unknown options",
         {"cubeswarm", "--unknown", "-x", "12", "-gldebug", "--", "file"},
         "cubeswarm",
         Applies::everywhere,
         testedSwarm()},
        {"a name of 64 KiB", {hugeName()}, hugeName(), Applies::whereNamedAsStarted, testedSwarm()},
        {"a Latin-1 name", {"sw\xe4rm"}, "sw\xe4rm", Applies::whereNamedAsStarted, testedSwarm()},
        {"a name of bytes no UTF-8 text has",
         {"swarm-\xff\xfe-\xc0\x80-\x80-\xed\xa0\x80"},
         "swarm-\xff\xfe-\xc0\x80-\x80-\xed\xa0\x80",
         Applies::whereNamedAsStarted,
         testedSwarm()},
        {"from a folder named Łukasz 東京",
         {"cubeswarm"},
         "",
         Applies::onWindows,
         unicode ? unicode->executable() : testedSwarm()},
    };
    const std::optional<WindowGeometry> wanted = expectedWindowGeometry();
    ASSERT_TRUE(wanted.has_value()) << "no known place for the window under " << wineRelease();
    VirtualDisplay server;
    for (const auto &c : cases) {
        if (c.applies == (windows ? Applies::whereNamedAsStarted : Applies::onWindows)) {
            continue;
        }
        SCOPED_TRACE(c.what);
        RunningSwarm swarm(server, c.args, {}, c.executable);
        const Window window = swarm.window();
        ASSERT_NE(window, static_cast<Window>(None)) << swarm.noWindowReport();
        if (windows) {
            EXPECT_EQ(swarm.x().utf8Title(window), windowsPathOf(c.executable.path));
        } else {
            EXPECT_EQ(swarm.x().title(window), c.title);
        }
        const WindowGeometry geometry = swarm.x().geometry(window);
        EXPECT_EQ(geometry.x, wanted->x);
        EXPECT_EQ(geometry.y, wanted->y);
        EXPECT_EQ(geometry.width, wanted->width);
        EXPECT_EQ(geometry.height, wanted->height);
        EXPECT_EQ(swarm.quitWithEscape(), "");
    }
}

// What GLX says of the visual the program's window was made with.
TEST(Window, IsDoubleBufferedRgbaWithADepthBuffer) {
    VirtualDisplay server;
    RunningSwarm swarm(server);
    ASSERT_NE(swarm.window(), static_cast<Window>(None)) << swarm.noWindowReport();
    Display *display = swarm.x().connection();
    XWindowAttributes attributes;
    ASSERT_NE(XGetWindowAttributes(display, swarm.window(), &attributes), 0);
    XVisualInfo wanted{};
    wanted.visualid = XVisualIDFromVisual(attributes.visual);
    int count = 0;
    XVisualInfo *visual = XGetVisualInfo(display, VisualIDMask, &wanted, &count);
    ASSERT_NE(visual, nullptr);
    const auto config = [&](int attribute) {
        int value = -1;
        EXPECT_EQ(glXGetConfig(display, visual, attribute, &value), 0);
        return value;
    };
    EXPECT_EQ(config(GLX_USE_GL), True);
    EXPECT_EQ(config(GLX_RGBA), True);
    EXPECT_EQ(config(GLX_DOUBLEBUFFER), True);
    EXPECT_GT(config(GLX_DEPTH_SIZE), 0);
    XFree(visual);
}

TEST(Window, ACloseRequestEndsIt) {
    VirtualDisplay server;
    RunningSwarm swarm(server);
    ASSERT_NE(swarm.window(), static_cast<Window>(None)) << swarm.noWindowReport();
    swarm.x().requestClose(swarm.window());
    const auto bound = lengthened(10s);
    const auto status = swarm.process().waitForExit(bound);
    ASSERT_TRUE(status.has_value())
        << "still running " << spanInWords(bound) << " after WM_DELETE_WINDOW";
    EXPECT_FALSE(WIFSIGNALED(*status)) << describeStatus(*status);
}

// A display that is only a name, for a DISPLAY no server answers to.
class UnservedDisplay : public XDisplay {
public:
    explicit UnservedDisplay(const std::string &name) { name_ = name; }
};

// GLUT reports a display it cannot use in its own words, "freeglut (NAME): ...",
// NAME being the name the program was started with, and the program exits with
// status 1. Whatever the name, DISPLAY or -display hold, the report is one
// line: each control character and DEL comes escaped, as \n, \t or \x1b,
// and every other byte as it is.
TEST(Window, AnUnusableDisplayGivesGlutsMessageAndAFailureStatus) {
    VirtualDisplay withoutOpenGl(defaultScreen, {"-extension", "GLX"});
    const struct {
        const char *what;
        std::vector<std::string> args;
        std::string display; // DISPLAY, if not a working server's
        std::string name;    // NAME, as written
        std::string message;
    } cases[] = {
        {"no such display",
         {"cubeswarm", "-display", ":65000"},
         "",
         "cubeswarm",
         "failed to open display ':65000'"},
        {"not a display name",
         {"cubeswarm", "-display", "no display"},
         "",
         "cubeswarm",
         "failed to open display"},
        {"-display without a name", {"cubeswarm", "-display"}, "", "cubeswarm", "-display"},
        {"a display without OpenGL",
         {"cubeswarm", "-display", withoutOpenGl.name()},
         "",
         "cubeswarm",
         "GLX extension not supported"},
        {"another name",
         {"other-name", "-display", ":65000"},
         "",
         "other-name",
         "failed to open display ':65000'"},
        {"a newline in DISPLAY",
         {"cubeswarm"},
         ":99999\nx",
         "cubeswarm",
         "failed to open display ':99999\\nx'"},
        {"a tab, an escape sequence and DEL after -display",
         {"cubeswarm", "-display", ":1\t\x1b[2J\x7f"},
         "",
         "cubeswarm",
         "failed to open display ':1\\t\\x1b[2J\\x7f'"},
        {"an escape sequence and a bell in the name",
         {"odd\x1b]0;title\x07-\xe4", "-display", ":65000"},
         "",
         "odd\\x1b]0;title\\x07-\xe4",
         "failed to open display ':65000'"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Unless the case gives its own, DISPLAY names a working server, so
        // only the option can be at fault.
        VirtualDisplay working;
        const UnservedDisplay given(c.display);
        const auto program =
            startSwarm(c.display.empty() ? static_cast<const XDisplay &>(working) : given, c.args);
        const auto status = program->waitForExit(setUpLimit());
        ASSERT_TRUE(status.has_value()) << "not ended " << withinSetUpLimit();
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << describeStatus(*status);
        const std::string error = program->standardError();
        EXPECT_EQ(error.rfind(expectedGlutMessageStart(c.name), 0), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_TRUE(!error.empty() && error.back() == '\n' &&
                    std::count(error.begin(), error.end(), '\n') == 1)
            << "not one line: " << error;
        EXPECT_EQ(program->standardOutput(), "");
    }
}

} // namespace
