// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The real cubeswarm under valgrind's memcheck on a private Xvfb, driven briefly
// and ended with Escape: no invalid access, no use of an uninitialised value
// and no definite leak may come from the program's own code.
//
// Mesa, GLUT and the X libraries report plenty of their own (the driver's
// generated code, its allocations at exit), so every report is attributed by
// its innermost frame outside valgrind's allocator: a fault is the program's
// when that frame, in the stack of the fault or in the stack where the bad
// value or block came from, is in the swarm executable.
#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "harness/child_process.h"
#include "harness/polling.h"
#include "harness/running_swarm.h"
#include "harness/temporary_file.h"
#include "harness/virtual_display.h"
#include "harness/x_client.h"

namespace {

using namespace std::chrono_literals;

// The text of each element `tag` in `xml`, in order (valgrind's elements hold
// no attributes and do not nest within their own kind).
std::vector<std::string> elements(const std::string &xml, const std::string &tag) {
    const std::string open = "<" + tag + ">";
    const std::string close = "</" + tag + ">";
    std::vector<std::string> found;
    for (size_t at = xml.find(open); at != std::string::npos; at = xml.find(open, at)) {
        const size_t begin = at + open.size();
        const size_t end = xml.find(close, begin);
        if (end == std::string::npos) {
            break;
        }
        found.push_back(xml.substr(begin, end - begin));
        at = end + close.size();
    }
    return found;
}

std::string element(const std::string &xml, const std::string &tag) {
    const std::vector<std::string> found = elements(xml, tag);
    return found.empty() ? "" : found.front();
}

// True if the innermost frame of `stack` that is not valgrind's own
// replacement code (malloc and the like) lies in `executable`.
bool startsIn(const std::string &stack, const std::string &executable) {
    for (const std::string &frame : elements(stack, "frame")) {
        const std::string object = element(frame, "obj");
        if (object.find("/vgpreload_") == std::string::npos) {
            return object == executable;
        }
    }
    return false;
}

std::string describe(const std::string &error) {
    std::string text = element(error, "kind") + ": ";
    text += error.find("<what>") != std::string::npos ? element(error, "what")
                                                      : element(element(error, "xwhat"), "text");
    for (const std::string &frame : elements(element(error, "stack"), "frame")) {
        text += "\n    " + element(frame, "fn") + " (" + element(frame, "obj") + ")";
    }
    return text;
}

// True once the window has shown `count` changes of its picture, within a
// minute: proof that the animation steps and frames are drawn.
bool framesFollow(XClient &x, Window window, int count) {
    Capture last = x.capture(window);
    return waitUntil(
        [&] {
            Capture next = x.capture(window);
            if (!(next == last)) {
                --count;
                last = std::move(next);
            }
            return count == 0;
        },
        60s, 50ms);
}

TEST(Memcheck, FindsNoFaultInTheProgramsOwnCode) {
    const TemporaryFile report("memcheck");
    const std::string executable = std::filesystem::canonical(testedSwarm().path).string();

    VirtualDisplay server;
    XClient x(server.name());
    {
        const auto program = startSwarm(
            server,
            {"valgrind", "--tool=memcheck", "--xml=yes", "--xml-file=" + report.path(),
             "--track-origins=yes", "--leak-check=full", "--show-leak-kinds=definite", executable},
            {}, SwarmExecutable{VALGRIND});
        const Window window = x.waitForWindow(program->pid(), 120s);
        ASSERT_NE(window, static_cast<Window>(None)) << program->standardError();
        // Frames come slowly under valgrind: each stage waits for new ones.
        x.movePointer(600, 400);
        ASSERT_TRUE(framesFollow(x, window, 3)) << "the picture did not change";
        x.resize(window, 640, 480);
        ASSERT_TRUE(framesFollow(x, window, 2)) << "no frames at 640 x 480";
        x.resize(window, 1280, 1024);
        x.movePointer(300, 200);
        x.tapKey(XK_f);
        x.tapKey(XK_Left);
        x.tapKey(XK_q);
        ASSERT_TRUE(framesFollow(x, window, 2)) << "no frames after the keys";
        x.tapKey(XK_Escape);
        const auto status = program->waitForExit(180s);
        ASSERT_TRUE(status.has_value()) << "still running 180 s after Escape";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << describeStatus(*status);
    }

    const std::string xml = report.contents();
    ASSERT_NE(xml.find("<state>FINISHED</state>"), std::string::npos)
        << "valgrind's report is incomplete:\n"
        << xml.substr(0, 2000);
    for (const std::string &error : elements(xml, "error")) {
        bool own = false;
        for (const std::string &stack : elements(error, "stack")) {
            own = own || startsIn(stack, executable);
        }
        EXPECT_FALSE(own) << describe(error);
    }
}

} // namespace
