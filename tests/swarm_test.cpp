// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The swarm model without a display, against known values checked in: every
// position bit for bit, the phase in single precision, the tilts and the
// generator behind them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <ios>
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

// The phase after each of the first five steps: the single-precision sums of
// 0.2f, which reach 1 exactly at the fifth.
TEST_F(SwarmModel, PhaseGrowsBySinglePrecisionSumsAndIsOneAfterFiveSteps) {
    const float expected[] = {0x1.99999ap-3f, 0x1.99999ap-2f, 0x1.333334p-1f, 0x1.99999ap-1f,
                              0x1p+0f};
    EXPECT_SAME_FLOAT(swarm.phase, 0.0f);
    for (float value : expected) {
        advanceSwarm();
        EXPECT_SAME_FLOAT(swarm.phase, value);
    }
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
    // Every member's known position at phase 2^22 with the target at (100, 900).
    const struct {
        float x;
        float y;
    } known[SWARM_SIZE] = {
        {0x1.025bbcp+3f, 0x1.5b4652p+6f},  // (8.0737, 86.8187)
        {0x1.be5dcep+3f, 0x1.679f4ep+6f},  // (13.9490, 89.9056)
        {0x1.95be02p+3f, 0x1.67858cp+6f},  // (12.6794, 89.8804)
        {0x1.54af1ep+3f, 0x1.6a72c4p+6f},  // (10.6464, 90.6121)
        {-0x1.a9e886p+1f, 0x1.6a7d2p+6f},  // (-3.3274, 90.6222)
        {0x1.2ed112p+3f, 0x1.75cc6cp+6f},  // (9.4630, 93.4496)
        {0x1.0571c6p+3f, 0x1.667536p+6f},  // (8.1701, 89.6145)
        {0x1.2974cep+3f, 0x1.638a46p+6f},  // (9.2955, 88.8850)
        {-0x1.521592p-3f, 0x1.6922f8p+6f}, // (-0.1651, 90.2841)
        {0x1.91ebfap+3f, 0x1.75a052p+6f},  // (12.5601, 93.4066)
    };
    for (int i = 0; i < SWARM_SIZE; ++i) {
        EXPECT_SAME_FLOAT(swarm.memberX[i], known[i].x) << "member " << i;
        EXPECT_SAME_FLOAT(swarm.memberY[i], known[i].y) << "member " << i;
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
    EXPECT_SAME_FLOAT(swarm.pointerY, 16777216.0f);
}

// Seeds whose first draw is the smallest and the largest the generator gives:
// bit 31 and the low 16 bits of its state do not reach a draw.
TEST_F(SwarmModel, TiltsSpanZeroToTheLargestDrawOverTheDivisor) {
    const struct {
        std::uint32_t seed;
        std::uint32_t stateAfterDraw;
        float tilt;
    } cases[] = {
        {0xa170f641u, 0x00000000u, 0.0f},
        {0x9912c4ecu, 0x8000FFFFu, 0.0f},
        {0xf01bf641u, 0x7FFF0000u, 0x1.d7d844p+4f}, // 32767 / 100000 * 90 = 29.4903
        {0xe7bdc4ecu, 0xFFFFFFFFu, 0x1.d7d844p+4f},
    };
    for (const auto &c : cases) {
        seedSwarmWith(c.seed);
        EXPECT_SAME_FLOAT(swarm.tiltX[0], c.tilt)
            << "the state after the draw " << std::hex << c.stateAfterDraw;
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
// in: a change in behaviour shows here as a changed value. The first two rows
// are the first step towards (0, 0) and the second towards (640, 512).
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

// Steps from chosen phases at which a multiply-add done in one rounding
// (fused, as some processors do unless told not to) would store another
// float: the law rounds every product and every sum in double precision.
TEST_F(SwarmModel, KnownPositionsWhereEveryProductIsRoundedBeforeItsSum) {
    const struct {
        float phase;
        int pointerX;
        int pointerY;
        int member;
        float x;
        float y;
    } cases[] = {
        {0x1.1f94f2p+10f, 82, 1022, 9, -0x1.2763f4p-1f, 0x1.93a7fep+6f}, // (-0.5769, 100.9141)
        {0x1.85067cp+11f, 625, 52, 5, 0x1.e77896p+5f, 0x1.e84d2p+1f},    // (60.9339, 3.8149)
        {0x1.34ba1p+12f, 28, 113, 2, -0x1.e77a4cp+2f, -0x1.c93096p-13f}, // (-7.6168, -0.0002)
    };
    for (const auto &c : cases) {
        SCOPED_TRACE("member " + std::to_string(c.member) + " from phase " +
                     std::to_string(c.phase) + " towards (" + std::to_string(c.pointerX) + ", " +
                     std::to_string(c.pointerY) + ")");
        swarm.phase = c.phase;
        setPointer(c.pointerX, c.pointerY);
        advanceSwarm();
        EXPECT_SAME_FLOAT(swarm.memberX[c.member], c.x);
        EXPECT_SAME_FLOAT(swarm.memberY[c.member], c.y);
    }
}

// FNV-1a, 64 bits, over bytes given little end first.
struct Digest {
    std::uint64_t value = 0xcbf29ce484222325u;

    void add(std::uint32_t word, int bytes) {
        for (int byte = 0; byte < bytes; ++byte) {
            value = (value ^ ((word >> (8 * byte)) & 0xFFu)) * 0x100000001b3u;
        }
    }
};

// The digest of the bits of every position (x of members 0 to 9, then y)
// after each of 3000 steps towards a moving pointer.
TEST_F(SwarmModel, KnownDigestOfEveryPositionOverALongRun) {
    Digest digest;
    for (int step = 0; step < 3000; ++step) {
        setPointer((step * 37) % 1280, (step * 91) % 1024);
        advanceSwarm();
        for (float x : swarm.memberX) {
            digest.add(bits(x), 4);
        }
        for (float y : swarm.memberY) {
            digest.add(bits(y), 4);
        }
    }
    EXPECT_EQ(digest.value, 0x35bc3eef144bc4cbu);
    EXPECT_SAME_FLOAT(swarm.phase, 0x1.2c0254p+9f); // 600.018, not 600: single-precision sums
}

// Every tilt a fixed seed gives, member by member, and the digest of the
// generator's next 1000 draws (each as two bytes).
TEST_F(SwarmModel, KnownTiltsAndDrawsForAFixedSeed) {
    seedSwarmWith(0x5EED1234u);
    const struct {
        float x;
        float y;
        float z;
    } known[SWARM_SIZE] = {
        {0x1.15758ep+2f, 0x1.6a3056p-1f, 0x1.1719cep+4f}, // (4.3353, 0.7074, 17.4438)
        {0x1.534396p+3f, 0x1.be78d4p+4f, 0x1.94ed92p+1f}, // (10.6020, 27.9045, 3.1635)
        {0x1.1200d2p+4f, 0x1.292c3cp+4f, 0x1.068312p+4f}, // (17.1252, 18.5733, 16.4070)
        {0x1.1f7efap+4f, 0x1.11cd36p+3f, 0x1.97fb16p+2f}, // (17.9685, 8.5563, 6.3747)
        {0x1.0c87fcp+4f, 0x1.deea4ap+3f, 0x1.c8a71ep-1f}, // (16.7832, 14.9661, 0.8919)
        {0x1.c4b15cp+4f, 0x1.30d916p+4f, 0x1.68ef9ep+4f}, // (28.2933, 19.0530, 22.5585)
        {0x1.0c45a2p+4f, 0x1.472b02p+1f, 0x1.ed0e56p-2f}, // (16.7670, 2.5560, 0.4815)
        {0x1.b4346ep+3f, 0x1.953eacp+4f, 0x1.3249bap+4f}, // (13.6314, 25.3278, 19.1430)
        {0x1.10817p+3f, 0x1.d164c2p+4f, 0x1.1b51ecp+4f},  // (8.5158, 29.0871, 17.7075)
        {0x1.bac56ep+3f, 0x1.5ab1c4p+4f, 0x1.7c9b3ep+4f}, // (13.8366, 21.6684, 23.7879)
    };
    for (int i = 0; i < SWARM_SIZE; ++i) {
        EXPECT_SAME_FLOAT(swarm.tiltX[i], known[i].x) << "member " << i;
        EXPECT_SAME_FLOAT(swarm.tiltY[i], known[i].y) << "member " << i;
        EXPECT_SAME_FLOAT(swarm.tiltZ[i], known[i].z) << "member " << i;
    }
    Digest draws;
    for (int draw = 0; draw < 1000; ++draw) {
        draws.add(static_cast<std::uint32_t>(drawRandom()), 2);
    }
    EXPECT_EQ(draws.value, 0x1f6ca7d1684403f3u);
}

} // namespace
