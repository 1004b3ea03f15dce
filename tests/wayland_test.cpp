// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The real cubeswarm in a Wayland session, through XWayland under a weston
// that the test starts itself and ends as a logout does. What the program
// shows and does there is the scenarios' (ScenarioUnderWeston).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>

#include "harness/child_process.h"
#include "harness/running_swarm.h"
#include "harness/wayland_session.h"
#include "harness/x_client.h"

namespace {

using namespace std::chrono_literals;

TEST(Wayland, UnderXWaylandTheWindowAppearsWithItsTitleAndEndingTheSessionEndsIt) {
    WaylandSession session;
    const auto program = startSwarm(session);
    {
        // The test's own connection must close before the session ends.
        XClient x(session.name());
        const Window window = x.waitForWindow(program->pid(), 30s);
        ASSERT_NE(window, static_cast<Window>(None)) << "no window: " << program->standardError();
        EXPECT_EQ(x.title(window), "cubeswarm");
    }
    EXPECT_TRUE(session.end()) << "weston still running 10 s after it was told to end";
    // XWayland, weston's child, may outlive it a little on a loaded machine.
    const auto status = program->waitForExit(20s);
    ASSERT_TRUE(status.has_value()) << "still running 20 s after the session ended";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) != 0) << describeStatus(*status);
}

} // namespace
