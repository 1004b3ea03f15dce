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
#include "xml_document.h"

namespace {

using namespace std::chrono_literals;

// True if the innermost frame of `stack` that is not valgrind's own
// replacement code (malloc and the like) lies in `executable`.
bool startsIn(const XmlDocument &report, xmlNode *stack, const std::string &executable) {
    return report.text("frame[not(contains(obj, '/vgpreload_'))][1]/obj", stack) == executable;
}

std::string describe(const XmlDocument &report, xmlNode *error) {
    std::string text = report.text("kind", error) + ": " + report.text("what | xwhat/text", error);
    for (xmlNode *frame : report.nodes("stack[1]/frame", error)) {
        text += "\n    " + report.text("fn", frame) + " (" + report.text("obj", frame) + ")";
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

    const XmlDocument xml(report.path());
    ASSERT_TRUE(xml.wellFormed() && xml.text("status[last()]/state") == "FINISHED")
        << "valgrind's report is incomplete:\n"
        << report.contents().substr(0, 2000);
    for (xmlNode *error : xml.nodes("error")) {
        bool own = false;
        for (xmlNode *stack : xml.nodes("stack", error)) {
            own = own || startsIn(xml, stack, executable);
        }
        EXPECT_FALSE(own) << describe(xml, error);
    }
}

} // namespace
