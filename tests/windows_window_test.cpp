// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The Windows cubeswarm's window under wine on a private Xvfb: where it opens
// and what it is titled, which GLUT on Windows settles otherwise than on X11,
// and a fatal GLUT error, which a Windows program shows in a message box.
#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "harness/child_process.h"
#include "harness/expected.h"
#include "harness/running_swarm.h"
#include "harness/set_up_failure.h"
#include "harness/virtual_display.h"
#include "harness/x_client.h"

namespace {

// However it is started, the window's frame opens at the top-left, and so its
// client area at wine's offset, at the program's size, titled with the path
// Windows gives the program as its name (Windows passes no other); and
// Escape then ends it with status 0. GLUT reads -geometry on Windows too, and
// the window's place and size are set after it has; -gldebug makes GLUT
// report every OpenGL error after each frame, so none may appear.
TEST(WindowsWindow, OpensWithItsFrameAtTheTopLeftAtItsSizeTitledWithItsPath) {
    const std::vector<std::string> cases[] = {
        {"cubeswarm"},
        {"cubeswarm", "-geometry", "300x200+50+60"},
        {"cubeswarm", "-geometry", "-0-0"},
        {"cubeswarm", "--unknown", "-x", "12", "-gldebug", "--", "file"},
    };
    VirtualDisplay server;
    for (const auto &args : cases) {
        SCOPED_TRACE(args.back());
        RunningSwarm swarm(server, args);
        const Window window = swarm.window();
        ASSERT_NE(window, static_cast<Window>(None)) << swarm.noWindowReport();
        EXPECT_EQ(swarm.x().title(window), windowsPathOf(testedSwarm().path));
        const WindowGeometry geometry = swarm.x().geometry(window);
        EXPECT_EQ(geometry.x, expectedWindowsClientX);
        EXPECT_EQ(geometry.y, expectedWindowsClientY);
        EXPECT_EQ(geometry.width, expectedWindowWidth);
        EXPECT_EQ(geometry.height, expectedWindowHeight);
        EXPECT_EQ(swarm.quitWithEscape(), "");
    }
}

// -display with no name after it is an error GLUT finds on every system. On
// Windows the program shows GLUT's message, the same one line it writes on
// standard error (where Windows' C library ends it with CR LF), in a message
// box titled "cubeswarm", and ends with status 1 once the user has closed it.
TEST(WindowsWindow, AFatalGlutErrorIsShownInAMessageBoxThenEndsItWithStatusOne) {
    VirtualDisplay server;
    RunningSwarm box(server, {"cubeswarm", "-display"});
    ASSERT_NE(box.window(), static_cast<Window>(None)) << box.noWindowReport();
    EXPECT_EQ(box.x().title(box.window()), "cubeswarm");
    EXPECT_EQ(box.process().standardError(),
              expectedGlutMessageStart(windowsPathOf(testedSwarm().path)) +
                  "-display parameter must be followed by display name\r\n");
    EXPECT_TRUE(box.process().running()) << "it ended before the message was read";

    const WindowGeometry geometry = box.x().geometry(box.window());
    box.pointAt(geometry.width / 2, geometry.height / 2);
    box.x().tapKey(XK_Return); // the box's one button, OK
    const auto bound = lengthened(std::chrono::seconds(10));
    const auto status = box.process().waitForExit(bound);
    ASSERT_TRUE(status.has_value()) << "still running " << spanInWords(bound) << " after OK";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << describeStatus(*status);
    EXPECT_EQ(box.process().standardOutput(), "");
}

} // namespace
