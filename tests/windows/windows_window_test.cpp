// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// What a Windows build's window alone has, under wine on a private Xvfb, as a
// Windows user sees it: its own icon, and a fatal GLUT error, which a Windows
// program shows in a message box, its text keeping every character of the
// program's path. Each case also checks, through quitWithEscape or its own,
// that the program prints nothing it would not print on Windows itself. Its
// place and title are window_test.cpp's.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <png.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "harness/child_process.h"
#include "harness/expected.h"
#include "harness/running_swarm.h"
#include "harness/set_up_failure.h"
#include "harness/time_bounds.h"
#include "harness/virtual_display.h"
#include "harness/x_client.h"

namespace {

// data/cubeswarm.svg rendered at `size` x `size` by the build (ICON_PICTURES):
// each pixel 0xAARRGGBB, as _NET_WM_ICON holds it.
IconPicture renderedIcon(int size) {
    const std::string path =
        std::string(ICON_PICTURES) + "/cubeswarm-" + std::to_string(size) + ".png";
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        throw SetUpFailure("cannot read " + path + ": " + image.message);
    }
    image.format = PNG_FORMAT_BGRA; // in memory B, G, R, A: 0xAARRGGBB on this machine
    IconPicture picture;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.pixels.resize(static_cast<size_t>(image.width) * image.height);
    if (png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr) == 0) {
        throw SetUpFailure("cannot decode " + path + ": " + image.message);
    }
    return picture;
}

// How many pixels of `shown` differ from `wanted`, which has its size.
long differingPixels(const IconPicture &shown, const IconPicture &wanted) {
    long differing = 0;
    for (size_t i = 0; i < wanted.pixels.size(); ++i) {
        differing += shown.pixels[i] != wanted.pixels[i];
    }
    return differing;
}

// The window carries the program's own icon, not the window system's: wine
// hands X the window class's icon at the two sizes Windows shows a window's
// icon at on a screen of 96 dots per inch, 32 pixels (the task bar, Alt+Tab)
// and 16 (the title bar), each of them the project's icon rendered at that
// size, pixel for pixel.
TEST(WindowsWindow, ShowsTheProjectsIconInItsTitleBarAndTaskBar) {
    VirtualDisplay server;
    RunningSwarm swarm(server);
    ASSERT_NE(swarm.window(), static_cast<Window>(None)) << swarm.noWindowReport();
    const std::vector<IconPicture> shown = swarm.x().icon(swarm.window());
    std::vector<int> sizes;
    sizes.reserve(shown.size());
    for (const IconPicture &picture : shown) {
        sizes.push_back(picture.width == picture.height ? picture.width : -1);
    }
    std::sort(sizes.begin(), sizes.end());
    ASSERT_EQ(sizes, (std::vector<int>{16, 32})) << "not square pictures of 16 and 32 pixels";
    for (const IconPicture &picture : shown) {
        SCOPED_TRACE(std::to_string(picture.width) + " pixels");
        EXPECT_EQ(differingPixels(picture, renderedIcon(picture.width)), 0)
            << "pixels unlike data/cubeswarm.svg's";
    }
    EXPECT_EQ(swarm.quitWithEscape(), "");
}

// -display with no name after it is an error GLUT finds on every system. On
// Windows the program writes GLUT's message as one line on standard error
// (where Windows' C library ends it with CR LF), and shows the same line,
// every character of it, in a message box titled "cubeswarm"; it ends with
// status 1 once the user has closed the box. The box is read and closed by a
// Windows program of the tests (message_box_reader.cpp), as the user sees
// and closes it, with Windows' own calls.
TEST(WindowsWindow, AFatalGlutErrorIsShownInAMessageBoxThenEndsItWithStatusOne) {
    const CopiedSwarm unicode(unicodeFolder);
    const struct {
        const char *what;
        const SwarmExecutable &executable;
    } cases[] = {
        {"from its own folder", testedSwarm()},
        {"from a folder named Łukasz 東京", unicode.executable()},
    };
    ASSERT_TRUE(std::filesystem::exists(MESSAGE_BOX_READER))
        << "no " << MESSAGE_BOX_READER << ": make windows builds it";
    VirtualDisplay server;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        RunningSwarm box(server, {"cubeswarm", "-display"}, {}, c.executable);
        ASSERT_NE(box.window(), static_cast<Window>(None)) << box.noWindowReport();
        EXPECT_EQ(box.x().title(box.window()), "cubeswarm");
        const std::string line = expectedGlutMessageStart(windowsPathOf(c.executable.path)) +
                                 "-display parameter must be followed by display name";
        EXPECT_EQ(box.process().standardError(), line + "\r\n");
        EXPECT_TRUE(box.process().running()) << "it ended before the message was read";

        const auto bound = lengthened(std::chrono::seconds(10));
        const auto reader = startUnderWine(
            server, MESSAGE_BOX_READER,
            {std::to_string(std::chrono::duration_cast<std::chrono::seconds>(bound).count())});
        const auto read = reader->waitForExit(setUpLimit() + bound);
        ASSERT_TRUE(read.has_value()) << "the reader still running " << withinSetUpLimit();
        EXPECT_TRUE(WIFEXITED(*read) && WEXITSTATUS(*read) == 0)
            << describeStatus(*read) << ": " << reader->standardError();
        EXPECT_EQ(reader->standardOutput(), line) << "the text the box shows";

        const auto status = box.process().waitForExit(bound);
        ASSERT_TRUE(status.has_value()) << "still running " << spanInWords(bound) << " after OK";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << describeStatus(*status);
        EXPECT_EQ(box.process().standardOutput(), "");
    }
}

} // namespace
