// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The real cubeswarm left running under random input, as on a desktop for hours:
// pointer moves, drags with a button held, keys other than Escape on both
// channels, and resizes from 1 x 1 to beyond the screen. Afterwards it must
// still animate, must not have grown, must have raised no OpenGL error, and
// must still quit on Escape.
//
// CUBESWARM_SOAK_SECONDS sets the length of the run (20 s by default); a long soak
// is best run directly: CUBESWARM_SOAK_SECONDS=600 build/tests/soak_test
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "harness/expected.h"
#include "harness/gl_error_log.h"
#include "harness/running_swarm.h"
#include "harness/virtual_display.h"
#include "harness/x_client.h"

namespace {

using namespace std::chrono_literals;

// The virtual screen, and the largest window size tried, beyond it.
constexpr int screenWidth = 1920;
constexpr int screenHeight = 1200;
constexpr int largestWidth = 2400;
constexpr int largestHeight = 1500;
// The first half of the run takes every kind of input. The second half stays
// at the program's own window size, where its resident memory is sampled:
// the driver and the allocator keep what serving other sizes took, which is
// not the program's. The second half also holds no button down: freeglut does
// not free the XInput2 data of some events with a button held (heaptrack
// shows libXi's allocations from _XEnq outliving the run, some 90 KiB a
// second of dragging), and that is GLUT's leak, not the program's.
constexpr unsigned sampleWidth = expectedWindowWidth;
constexpr unsigned sampleHeight = expectedWindowHeight;
constexpr int samples = 5;
// Allowance for the allocator's own variation; a leak of a few bytes a frame
// at hundreds of frames a second passes it within seconds.
constexpr long growthAllowanceKiB = 512;
// AddressSanitizer keeps freed blocks in its quarantine (up to 256 MiB) to
// catch late uses, so in that build resident memory grows by design; growth is
// checked in the plain build.
#ifdef CUBESWARM_SANITIZED
constexpr bool residentMemoryIsTheProgramsOwn = false;
#else
constexpr bool residentMemoryIsTheProgramsOwn = true;
#endif

std::chrono::seconds soakDuration() {
    const char *setting = std::getenv("CUBESWARM_SOAK_SECONDS");
    const long seconds = setting != nullptr ? std::strtol(setting, nullptr, 10) : 0;
    return std::chrono::seconds(seconds > 0 ? seconds : 20);
}

// Keys on the special channel, and others that are no character at all.
const unsigned long specialKeys[] = {
    XK_F1,        XK_F2,    XK_F3,     XK_F4,      XK_F5,      XK_F6,
    XK_F7,        XK_F8,    XK_F9,     XK_F10,     XK_F11,     XK_F12,
    XK_Left,      XK_Up,    XK_Right,  XK_Down,    XK_Page_Up, XK_Page_Down,
    XK_Home,      XK_End,   XK_Insert, XK_Shift_L, XK_Shift_R, XK_Control_L,
    XK_Control_R, XK_Alt_L, XK_Alt_R,  XK_Super_L, XK_Menu,    XK_KP_Enter};
// Keys on the ordinary channel besides every printable character.
const unsigned long controlKeys[] = {XK_Return, XK_Tab, XK_BackSpace, XK_Delete};

class Soak : public ::testing::Test {
protected:
    unsigned long randomKey() {
        switch (pick(0, 2)) {
        case 0:
            return specialKeys[pick<size_t>(0, std::size(specialKeys) - 1)];
        case 1:
            return controlKeys[pick<size_t>(0, std::size(controlKeys) - 1)];
        default:
            return static_cast<unsigned long>(pick(XK_space, XK_asciitilde));
        }
    }

    // One random action, with the pointer somewhere over the window first
    // wherever the action needs the window to receive it; drags and resizes
    // only where `everything` is set.
    void randomAction(Window window, bool everything) {
        const int choice = pick(0, everything ? 9 : 6);
        if (choice < 4) {
            x.movePointer(pick(0, screenWidth - 1), pick(0, screenHeight - 1));
        } else if (choice < 7) {
            pointIntoWindow();
            x.tapKey(randomKey());
        } else if (choice < 9) {
            pointIntoWindow();
            const auto button = static_cast<unsigned>(pick(1, 3));
            x.pressButton(button);
            for (int step = pick(1, 8); step > 0; --step) {
                x.movePointer(pick(0, screenWidth - 1), pick(0, screenHeight - 1));
            }
            x.releaseButton(button);
        } else {
            resize(window, static_cast<unsigned>(pick(1, largestWidth)),
                   static_cast<unsigned>(pick(1, largestHeight)));
        }
        x.sync();
    }

    // Random actions until `end`, or until the program ends.
    void randomInputUntil(std::chrono::steady_clock::time_point end, Window window,
                          bool everything) {
        while (std::chrono::steady_clock::now() < end && program->process().running()) {
            randomAction(window, everything);
            std::this_thread::sleep_for(std::chrono::microseconds(pick(0, 3000)));
        }
    }

    void resize(Window window, unsigned width, unsigned height) {
        x.resize(window, width, height);
        currentWidth = static_cast<int>(width);
        currentHeight = static_cast<int>(height);
    }

    void pointIntoWindow() {
        x.movePointer(pick(0, std::min(currentWidth, screenWidth) - 1),
                      pick(0, std::min(currentHeight, screenHeight) - 1));
    }

    // At the sample size with the pointer still, after a few frames.
    long residentAtSampleSize(Window window) {
        resize(window, sampleWidth, sampleHeight);
        x.movePointer(600, 400);
        x.sync();
        std::this_thread::sleep_for(300ms);
        return program->process().residentKiB();
    }

    template <typename Number> Number pick(Number low, Number high) {
        return std::uniform_int_distribution<Number>(low, high)(random);
    }

    VirtualDisplay server{std::to_string(screenWidth) + "x" + std::to_string(screenHeight) + "x24"};
    XClient x{server.name()};
    std::unique_ptr<RunningSwarm> program;
    GlErrorLog glLog;
    std::mt19937 random;
    int currentWidth = static_cast<int>(sampleWidth);
    int currentHeight = static_cast<int>(sampleHeight);
};

TEST_F(Soak, RandomInputAndResizesLeaveItAnimatingWithoutGrowthOrGlErrors) {
    const unsigned seed = std::random_device{}();
    random.seed(seed);
    SCOPED_TRACE("random seed " + std::to_string(seed));
    program = std::make_unique<RunningSwarm>(server, std::vector<std::string>{"cubeswarm"},
                                             glLog.environment());
    const Window window = program->window();
    ASSERT_NE(window, static_cast<Window>(None)) << program->noWindowReport();

    // The extremes first, so that whatever serving them costs is paid well
    // before the first sample.
    resize(window, 1, 1);
    x.sync();
    std::this_thread::sleep_for(100ms);
    resize(window, largestWidth, largestHeight);
    x.sync();
    std::this_thread::sleep_for(100ms);

    const auto duration = soakDuration();
    const auto start = std::chrono::steady_clock::now();
    randomInputUntil(start + duration / 2, window, true);
    ASSERT_TRUE(program->process().running())
        << "ended during the run: " << program->process().standardError();

    std::vector<long> resident = {residentAtSampleSize(window)};
    for (int sample = 1; sample <= samples; ++sample) {
        randomInputUntil(start + duration / 2 + duration * sample / (2 * samples), window, false);
        ASSERT_TRUE(program->process().running())
            << "ended during the run: " << program->process().standardError();
        resident.push_back(residentAtSampleSize(window));
    }
    std::string figures;
    for (const long kib : resident) {
        figures += " " + std::to_string(kib);
    }
    if (residentMemoryIsTheProgramsOwn) {
        EXPECT_LE(resident.back(), resident.front() + growthAllowanceKiB)
            << "resident KiB at " << sampleWidth << " x " << sampleHeight
            << " through the second half of the run:" << figures;
    }

    EXPECT_TRUE(program->keepsChanging()) << "the picture stopped changing";
    EXPECT_EQ(program->quitWithEscape(), "");
    EXPECT_EQ(glLog.problems(), "");
}

} // namespace
