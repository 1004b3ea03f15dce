// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The application shell in-process: the idle step, in the window openWindow
// makes, with GLUT's real redraw requests counted on their way.
#include <gtest/gtest.h>

#include <cstring>

#include "app/app.h"
#include "private_window.h"
#include "redraw_counter.h"
#include "swarm/swarm.h"

namespace {

class App : public ::testing::Test {
protected:
    void SetUp() override {
        openPrivateProgramWindow();
        swarm = SwarmState{};
    }
};

TEST_F(App, IdleTakesExactlyOneMotionStepAndRequestsOneFrame) {
    setPointer(640, 512);
    for (int pass = 0; pass < 5; ++pass) {
        SCOPED_TRACE("pass " + std::to_string(pass));
        const SwarmState before = swarm;
        advanceSwarm();
        const SwarmState oneStepOn = swarm;
        swarm = before;

        const int requestsBefore = redrawRequests();
        idle();
        EXPECT_EQ(redrawRequests() - requestsBefore, 1);
        EXPECT_EQ(std::memcmp(&swarm, &oneStepOn, sizeof swarm), 0);
    }
}

} // namespace
