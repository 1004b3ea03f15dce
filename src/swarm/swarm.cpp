// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
#include "swarm.h"

#include <cmath>
#include <ctime>

#include "random.h"

SwarmState swarm;

namespace {

std::uint32_t randomState; // state of the 15-bit tilt generator

// Tilts span 0 to 29.49 degrees: the divisor is deliberately larger than the
// generator's range, so members never tilt through the whole quarter turn.
float tiltFromDraw(int draw) { return static_cast<float>(draw / 100000.0 * 90.0); }

} // namespace

int drawRandom() {
    randomState = randomState * 214013u + 2531011u;
    return static_cast<int>((randomState >> 16) & 0x7FFFu);
}

void seedSwarm() { seedSwarmWith(static_cast<std::uint32_t>(std::time(nullptr))); }

void seedSwarmWith(std::uint32_t seed) {
    randomState = seed;
    for (int i = 0; i < SWARM_SIZE; ++i) {
        swarm.tiltX[i] = tiltFromDraw(drawRandom());
        swarm.tiltY[i] = tiltFromDraw(drawRandom());
        swarm.tiltZ[i] = tiltFromDraw(drawRandom());
    }
}

void advanceSwarm() {
    // Double precision throughout, rounded to single only when stored.
    const double phase = swarm.phase;
    const double sY = std::sin(phase / 10 + 10) + 0.2; // shared by all members
    for (int i = 0; i < SWARM_SIZE; ++i) {
        const double c = std::cos((25 * i + phase) / 10);
        const double wY = std::cos(20 * std::sin(phase / (i + 20)) + 70 * i) * amplitudeY;
        swarm.memberY[i] = static_cast<float>(c * (sY * wY) + 0.1 * swarm.pointerY);
        const double wX = std::sin(20 * std::sin(phase / 20) + 70 * i) * amplitudeX;
        const double sX = std::sin(phase / (i + 10) + 10) + 0.2;
        swarm.memberX[i] = static_cast<float>(c * (sX * wX) + 0.1 * swarm.pointerX);
    }
    swarm.phase += phaseStep; // single precision: past 2^22 the phase stops growing
}

void setPointer(int x, int y) {
    swarm.pointerX = static_cast<float>(x);
    swarm.pointerY = static_cast<float>(y);
}
