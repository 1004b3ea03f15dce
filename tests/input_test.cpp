// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The key map over both channels and the pointer callback, with GLUT's real
// redraw requests counted on their way.
#include <gtest/gtest.h>

#include <GL/freeglut.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "input/input.h"
#include "private_window.h"
#include "redraw_counter.h"
#include "swarm/swarm.h"

namespace {

// Escape's character code on the ordinary channel. handleKey and keyboard end the process on it,
// so any loop over ordinary keys in this process has to leave it out.
constexpr int escape = 27;

// The swarm record is a global that outlives each test, so SetUp zeroes it again and no test sees
// the pointer or phase another one left.
class Input : public ::testing::Test {
protected:
    void SetUp() override {
        openPrivateProgramWindow();
        swarm = SwarmState{};
    }

    // The redraw requests one call makes.
    template <typename Call> int requestsOf(Call call) {
        // The count is only ever read, so requests made before the call, such as those from
        // opening the window, drop out of the difference.
        const int before = redrawRequests();
        call();
        return redrawRequests() - before;
    }
};

TEST_F(Input, OnlyLowerCaseFRequestsARedrawOnTheOrdinaryChannel) {
    for (int key = 0; key < 256; ++key) {
        // Either handler would end the test process here; the death test covers this key in a
        // child.
        if (key == escape) {
            continue;
        }
        // Case matters: 'f' (102) is to give one request, 'F' (70) none.
        const int expected = key == 'f' ? 1 : 0;
        EXPECT_EQ(requestsOf([key] { handleKey(key); }), expected) << "handleKey(" << key << ")";
        EXPECT_EQ(requestsOf([key] { keyboard(static_cast<unsigned char>(key), 17, 4); }), expected)
            << "keyboard(" << key << ")";
    }
}

TEST_F(Input, OnlyTheArrowsRequestARedrawOnTheSpecialChannel) {
    const struct {
        int key;
        const char *name;
    } keys[] = {
        {GLUT_KEY_F1, "F1"},
        {GLUT_KEY_F2, "F2"},
        {GLUT_KEY_F3, "F3"},
        {GLUT_KEY_F4, "F4"},
        {GLUT_KEY_F5, "F5"},
        {GLUT_KEY_F6, "F6"},
        {GLUT_KEY_F7, "F7"},
        {GLUT_KEY_F8, "F8"},
        {GLUT_KEY_F9, "F9"},
        {GLUT_KEY_F10, "F10"},
        {GLUT_KEY_F11, "F11"},
        {GLUT_KEY_F12, "F12"},
        {GLUT_KEY_LEFT, "left"},
        {GLUT_KEY_UP, "up"},
        {GLUT_KEY_RIGHT, "right"},
        {GLUT_KEY_DOWN, "down"},
        {GLUT_KEY_PAGE_UP, "page up"},
        {GLUT_KEY_PAGE_DOWN, "page down"},
        {GLUT_KEY_HOME, "home"},
        {GLUT_KEY_END, "end"},
        {GLUT_KEY_INSERT, "insert"},
        {GLUT_KEY_NUM_LOCK, "num lock"},
        {GLUT_KEY_BEGIN, "begin"},
        {GLUT_KEY_DELETE, "delete"},
        {GLUT_KEY_SHIFT_L, "left shift"},
        {GLUT_KEY_SHIFT_R, "right shift"},
        {GLUT_KEY_CTRL_L, "left ctrl"},
        {GLUT_KEY_CTRL_R, "right ctrl"},
        {GLUT_KEY_ALT_L, "left alt"},
        {GLUT_KEY_ALT_R, "right alt"},
        {escape, "code 27"},
        {0, "code 0"},
    };
    // The table ends with codes 27 and 0, which name no special key: 27 means Escape on the
    // ordinary channel alone, so here the handlers must return and request nothing.
    for (const auto &k : keys) {
        const bool arrow = k.key == GLUT_KEY_LEFT || k.key == GLUT_KEY_UP ||
                           k.key == GLUT_KEY_RIGHT || k.key == GLUT_KEY_DOWN;
        const int expected = arrow ? 1 : 0;
        EXPECT_EQ(requestsOf([&k] { handleSpecialKey(k.key); }), expected) << k.name;
        EXPECT_EQ(requestsOf([&k] { special(k.key, 300, 200); }), expected) << k.name;
    }
}

TEST_F(Input, KeysChangeNothingInTheSwarm) {
    // Values other than zero, so that a handler that cleared the record would be caught; on an
    // all-zero record that would go unseen.
    swarm.phase = 3.0f;
    swarm.pointerX = 12.0f;
    const SwarmState before = swarm;
    for (int key = 0; key < 256; ++key) {
        if (key != escape) {
            handleKey(key);
        }
        // Code 27 is sent here too, as it does not end the process on this channel.
        handleSpecialKey(key);
    }
    EXPECT_EQ(std::memcmp(&swarm, &before, sizeof swarm), 0);
}

// Escape needs no window: it ends the process before any GLUT call. The child
// is a fresh run of this binary, with no window or X connection of its own.
TEST(InputDeathTest, EscapeEndsTheProcessAtOnceWithStatusZero) {
    // The statement runs in the child. If handleKey returned, both the status 3 and the text on
    // standard error, which "^$" requires to be empty, would fail the test.
    EXPECT_EXIT(
        {
            handleKey(escape);
            std::fputs("returned from handleKey", stderr);
            std::exit(3);
        },
        ::testing::ExitedWithCode(0), "^$");
    // The same through the GLUT callback, where status 3 alone shows that keyboard returned.
    EXPECT_EXIT(
        {
            keyboard(escape, 640, 512);
            std::exit(3);
        },
        ::testing::ExitedWithCode(0), "^$");
}

TEST_F(Input, PassiveMotionSetsTheTargetOnly) {
    passiveMotion(600, 400);
    EXPECT_EQ(swarm.pointerX, 600.0f);
    EXPECT_EQ(swarm.pointerY, 400.0f);
    passiveMotion(-5, 1100); // reported outside the window while a button was released there
    EXPECT_EQ(swarm.pointerX, -5.0f);
    EXPECT_EQ(swarm.pointerY, 1100.0f);
    // SetUp left all members at zero, so comparing the whole arrays with a zeroed record shows
    // that the callback moved none of them.
    const SwarmState zero{};
    EXPECT_EQ(std::memcmp(swarm.memberX, zero.memberX, sizeof zero.memberX), 0);
    EXPECT_EQ(std::memcmp(swarm.memberY, zero.memberY, sizeof zero.memberY), 0);
}

} // namespace
