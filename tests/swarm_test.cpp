// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The swarm model without a display: the motion law bit for bit, the phase in
// single precision, and the tilt generator.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "swarm/random.h"
#include "swarm/swarm.h"

namespace {

std::uint32_t bits(float value) {
    std::uint32_t raw;
    std::memcpy(&raw, &value, sizeof raw);
    return raw;
}

// Single-precision values compared bit for bit, shown as numbers on failure.
#define EXPECT_SAME_FLOAT(actual, expected)                                                        \
    EXPECT_EQ(bits(actual), bits(expected))                                                        \
        << #actual " = " << (actual) << ", expected " << (expected)
#define ASSERT_SAME_FLOAT(actual, expected)                                                        \
    ASSERT_EQ(bits(actual), bits(expected))                                                        \
        << #actual " = " << (actual) << ", expected " << (expected)

struct Position {
    float x;
    float y;
};

// The motion law, written out: double-precision arithmetic, one rounding to
// single precision when the position is stored. The arguments are the law's own.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
Position expectedPosition(int i, float phase, float pointerX, float pointerY) {
    const double p = phase;
    const double c = std::cos((25.0 * i + p) / 10.0);
    const double wY = std::cos(20.0 * std::sin(p / (i + 20.0)) + 70.0 * i) * 15.0;
    const double sY = std::sin(p / 10.0 + 10.0) + 0.2;
    const double wX = std::sin(20.0 * std::sin(p / 20.0) + 70.0 * i) * 15.0;
    const double sX = std::sin(p / (i + 10.0) + 10.0) + 0.2;
    return {static_cast<float>(c * (sX * wX) + 0.1 * static_cast<double>(pointerX)),
            static_cast<float>(c * (sY * wY) + 0.1 * static_cast<double>(pointerY))};
}

// The generator, written out from its recurrence.
std::uint32_t nextState(std::uint32_t state) { return state * 214013u + 2531011u; }
int drawOf(std::uint32_t state) { return static_cast<int>((state >> 16) & 0x7FFFu); }

// The seed whose first draw leaves the generator in `state`: the multiplier is
// odd, so it has an inverse modulo 2^32 (found by Newton's iteration).
std::uint32_t seedLeadingTo(std::uint32_t state) {
    const std::uint32_t multiplier = 214013u;
    std::uint32_t inverse = multiplier;
    for (int i = 0; i < 5; ++i) {
        inverse *= 2u - multiplier * inverse;
    }
    return (state - 2531011u) * inverse;
}

class SwarmModel : public ::testing::Test {
protected:
    void SetUp() override { swarm = SwarmState{}; }
};

// What is wrong with the record at load and after seeding: "" if nothing.
std::string faultsAtLoad() {
    const SwarmState zero{};
    const bool zeroAtLoad = std::memcmp(&swarm, &zero, sizeof swarm) == 0;
    seedSwarm();
    bool positionsAtOrigin = swarm.phase == 0.0f;
    for (int i = 0; i < SWARM_SIZE; ++i) {
        positionsAtOrigin &= swarm.memberX[i] == 0.0f && swarm.memberY[i] == 0.0f;
    }
    return std::string(zeroAtLoad ? "" : "not zero at load; ") +
           (positionsAtOrigin ? "" : "seeding moved the members");
}

#if GTEST_HAS_DEATH_TEST
// Checked in a fresh process (a death test's child runs the binary anew), so
// whatever ran before in this one does not matter.
TEST(SwarmAtLoadDeathTest, EveryFieldIsZeroAndSeedingLeavesPositionsAtTheOrigin) {
    EXPECT_EXIT(
        {
            const std::string faults = faultsAtLoad();
            std::fprintf(stderr, "%s", faults.c_str());
            std::exit(faults.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "^$");
}
#else
// WebAssembly starts no process of its own: the test's process, which the
// suite starts for this case alone, is the fresh one (the shuffled run leaves
// it out).
TEST(SwarmAtLoad, EveryFieldIsZeroAndSeedingLeavesPositionsAtTheOrigin) {
    EXPECT_EQ(faultsAtLoad(), "");
}
#endif

TEST_F(SwarmModel, FirstAndSecondStepsPlaceMemberZeroAsTheLawSays) {
    advanceSwarm();
    EXPECT_NEAR(swarm.memberX[0], 0.0, 5e-5);
    EXPECT_NEAR(swarm.memberY[0], -5.1603, 5e-5);
    EXPECT_SAME_FLOAT(swarm.memberY[0], static_cast<float>((std::sin(10.0) + 0.2) * 15.0));

    setPointer(640, 512);
    advanceSwarm();
    EXPECT_NEAR(swarm.memberX[0], 62.9254, 5e-5);
    EXPECT_NEAR(swarm.memberY[0], 45.8985, 5e-5);
}

TEST_F(SwarmModel, EveryStepMatchesTheLawBitForBit) {
    float phase = 0.0f;
    for (int step = 0; step < 3000; ++step) {
        const int x = (step * 37) % 1280;
        const int y = (step * 91) % 1024;
        setPointer(x, y);
        advanceSwarm();
        for (int i = 0; i < SWARM_SIZE; ++i) {
            const Position expected =
                expectedPosition(i, phase, static_cast<float>(x), static_cast<float>(y));
            EXPECT_SAME_FLOAT(swarm.memberX[i], expected.x) << "step " << step << " member " << i;
            EXPECT_SAME_FLOAT(swarm.memberY[i], expected.y) << "step " << step << " member " << i;
        }
        phase += 0.2f;
        ASSERT_SAME_FLOAT(swarm.phase, phase);
    }
}

TEST_F(SwarmModel, PhaseGrowsBySinglePrecisionSumsAndIsOneAfterFiveSteps) {
    const float expected[] = {0.0f, 0.2f, 0.2f + 0.2f, 0.2f + 0.2f + 0.2f,
                              0.2f + 0.2f + 0.2f + 0.2f};
    for (float value : expected) {
        EXPECT_SAME_FLOAT(swarm.phase, value);
        advanceSwarm();
    }
    EXPECT_SAME_FLOAT(swarm.phase, 1.0f);
}

TEST_F(SwarmModel, PhaseAdvancesByAQuarterFromTwoToTheTwentyFirst) {
    swarm.phase = 2097152.0f;
    advanceSwarm();
    EXPECT_SAME_FLOAT(swarm.phase, 2097152.25f);
    advanceSwarm();
    EXPECT_SAME_FLOAT(swarm.phase, 2097152.5f);
}

TEST_F(SwarmModel, FromTwoToTheTwentySecondMembersOnlyFollowTheTarget) {
    const float frozen = 4194304.0f;
    swarm.phase = frozen;
    setPointer(600, 400);
    advanceSwarm();
    EXPECT_SAME_FLOAT(swarm.phase, frozen);
    const SwarmState first = swarm;
    advanceSwarm();
    EXPECT_EQ(std::memcmp(&swarm, &first, sizeof swarm), 0) << "members still weave";

    setPointer(100, 900);
    advanceSwarm();
    EXPECT_SAME_FLOAT(swarm.phase, frozen);
    for (int i = 0; i < SWARM_SIZE; ++i) {
        const Position expected = expectedPosition(i, frozen, 100.0f, 900.0f);
        EXPECT_SAME_FLOAT(swarm.memberX[i], expected.x);
        EXPECT_SAME_FLOAT(swarm.memberY[i], expected.y);
    }
}

TEST_F(SwarmModel, OnePixelOfPointerMovesEveryMemberByATenthAtTheNextStep) {
    swarm.phase = 7.4f;
    setPointer(600, 400);
    SwarmState moved = swarm;
    advanceSwarm();
    const SwarmState before = swarm;

    swarm = moved;
    setPointer(601, 401);
    EXPECT_EQ(std::memcmp(swarm.memberX, moved.memberX, sizeof swarm.memberX), 0)
        << "the target moved members before the step";
    advanceSwarm();
    for (int i = 0; i < SWARM_SIZE; ++i) {
        EXPECT_NEAR(swarm.memberX[i] - before.memberX[i], 0.1, 1e-5) << "member " << i;
        EXPECT_NEAR(swarm.memberY[i] - before.memberY[i], 0.1, 1e-5) << "member " << i;
    }
}

TEST_F(SwarmModel, SetPointerStoresThePixelPosition) {
    setPointer(-3, 16777217); // a pointer beyond the window, and beyond float's exact integers
    EXPECT_SAME_FLOAT(swarm.pointerX, -3.0f);
    EXPECT_SAME_FLOAT(swarm.pointerY, static_cast<float>(16777217));
}

TEST_F(SwarmModel, TiltsAreTheGeneratorsDrawsMemberByMember) {
    const std::uint32_t seed = 0x5EED1234u;
    seedSwarmWith(seed);
    std::uint32_t state = seed;
    auto nextTilt = [&state] {
        state = nextState(state);
        return static_cast<float>(drawOf(state) / 100000.0 * 90.0);
    };
    for (int i = 0; i < SWARM_SIZE; ++i) {
        EXPECT_SAME_FLOAT(swarm.tiltX[i], nextTilt()) << "member " << i;
        EXPECT_SAME_FLOAT(swarm.tiltY[i], nextTilt()) << "member " << i;
        EXPECT_SAME_FLOAT(swarm.tiltZ[i], nextTilt()) << "member " << i;
    }
    for (int draw = 0; draw < 1000; ++draw) {
        state = nextState(state);
        ASSERT_EQ(drawRandom(), drawOf(state)) << "draw " << 30 + draw;
    }
}

TEST_F(SwarmModel, TiltsSpanZeroToTheLargestDrawOverTheDivisor) {
    const struct {
        std::uint32_t stateAfterDraw;
        int draw;
        double degrees;
    } cases[] = {
        {0x00000000u, 0, 0.0},
        {0x8000FFFFu, 0, 0.0}, // bit 31 and the low bits do not reach the draw
        {0x7FFF0000u, 32767, 29.4903},
        {0xFFFFFFFFu, 32767, 29.4903},
    };
    for (const auto &c : cases) {
        seedSwarmWith(seedLeadingTo(c.stateAfterDraw));
        EXPECT_SAME_FLOAT(swarm.tiltX[0], static_cast<float>(c.draw / 100000.0 * 90.0));
        EXPECT_NEAR(swarm.tiltX[0], c.degrees, 5e-5);
    }
}

TEST_F(SwarmModel, SeedsFromTheCalendarSecondSoRunsInOneSecondTiltAlike) {
    SwarmState first;
    SwarmState second;
    std::time_t before;
    std::time_t after;
    do {
        before = std::time(nullptr);
        seedSwarm();
        first = swarm;
        seedSwarm();
        second = swarm;
        after = std::time(nullptr);
    } while (before != after);
    EXPECT_EQ(std::memcmp(&first, &second, sizeof first), 0);

    seedSwarmWith(static_cast<std::uint32_t>(before));
    EXPECT_EQ(std::memcmp(swarm.tiltX, first.tiltX, sizeof swarm.tiltX), 0);
    EXPECT_EQ(std::memcmp(swarm.tiltZ, first.tiltZ, sizeof swarm.tiltZ), 0);
}

// Known values, worked out once from the law apart from this code and checked
// in: a change in behaviour shows here as a changed value, whatever the test's
// own statement of the law above says.
TEST_F(SwarmModel, KnownPositionsAfterChosenStepsAndPointers) {
    const struct {
        int steps;
        int pointerX;
        int pointerY;
        int member;
        float x;
        float y;
    } cases[] = {
        {1, 0, 0, 0, 0.0f, -0x1.4a42ap+2f},                   // (0.0000, -5.1603)
        {2, 640, 512, 0, 0x1.f7672p+5f, 0x1.6f3028p+5f},      // (62.9254, 45.8985)
        {1, 600, 400, 9, 0x1.01ea74p+6f, 0x1.3c04a4p+5f},     // (64.4790, 39.5023)
        {5, 600, 400, 3, 0x1.e3f224p+5f, 0x1.4d006ap+5f},     // (60.4932, 41.6252)
        {100, 1279, 1023, 7, 0x1.0efef6p+7f, 0x1.8c76b8p+6f}, // (135.4980, 99.1159)
        {1000, 0, 1023, 5, 0x1.c56f7ep-7f, 0x1.8ad744p+6f},   // (0.0138, 98.7102)
        {2500, 1, 1, 1, -0x1.6f1e64p+2f, 0x1.b229a4p-1f},     // (-5.7362, 0.8480)
    };
    for (const auto &c : cases) {
        SCOPED_TRACE("member " + std::to_string(c.member) + " after " + std::to_string(c.steps) +
                     " steps towards (" + std::to_string(c.pointerX) + ", " +
                     std::to_string(c.pointerY) + ")");
        swarm = SwarmState{};
        setPointer(c.pointerX, c.pointerY);
        for (int step = 0; step < c.steps; ++step) {
            advanceSwarm();
        }
        EXPECT_SAME_FLOAT(swarm.memberX[c.member], c.x);
        EXPECT_SAME_FLOAT(swarm.memberY[c.member], c.y);
    }
}

// FNV-1a over the bits of every position (x of members 0 to 9, then y),
// little end first, after each of 3000 steps towards a moving pointer.
TEST_F(SwarmModel, KnownDigestOfEveryPositionOverALongRun) {
    std::uint64_t digest = 0xcbf29ce484222325u;
    const auto mix = [&digest](float value) {
        const std::uint32_t raw = bits(value);
        for (int byte = 0; byte < 4; ++byte) {
            digest = (digest ^ ((raw >> (8 * byte)) & 0xFFu)) * 0x100000001b3u;
        }
    };
    for (int step = 0; step < 3000; ++step) {
        setPointer((step * 37) % 1280, (step * 91) % 1024);
        advanceSwarm();
        for (float x : swarm.memberX) {
            mix(x);
        }
        for (float y : swarm.memberY) {
            mix(y);
        }
    }
    EXPECT_EQ(digest, 0x35bc3eef144bc4cbu);
    EXPECT_SAME_FLOAT(swarm.phase, 0x1.2c0254p+9f); // 600.018, not 600: single-precision sums
}

TEST_F(SwarmModel, KnownDrawsAndTiltsForAFixedSeed) {
    seedSwarmWith(0x5EED1234u);
    const float tilts[] = {
        0x1.15758ep+2f, 0x1.6a3056p-1f, 0x1.1719cep+4f, // draws 4817, 786, 19382
        0x1.534396p+3f, 0x1.be78d4p+4f, 0x1.94ed92p+1f, // draws 11780, 31005, 3515
    };
    EXPECT_SAME_FLOAT(swarm.tiltX[0], tilts[0]);
    EXPECT_SAME_FLOAT(swarm.tiltY[0], tilts[1]);
    EXPECT_SAME_FLOAT(swarm.tiltZ[0], tilts[2]);
    EXPECT_SAME_FLOAT(swarm.tiltX[1], tilts[3]);
    EXPECT_SAME_FLOAT(swarm.tiltY[1], tilts[4]);
    EXPECT_SAME_FLOAT(swarm.tiltZ[1], tilts[5]);
}

} // namespace
