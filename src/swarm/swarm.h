// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The swarm model: ten members weaving about a pointer target.
//
// Pure computation over one process-wide record; no OpenGL or GLUT here, so the
// model can be exercised without a display.
#pragma once

#include <cstdint>

constexpr int SWARM_SIZE = 10;      // number of members
constexpr float amplitudeY = 15.0f; // scale of every member's y offset
constexpr float amplitudeX = 15.0f; // scale of every member's x offset
constexpr float phaseStep = 0.2f;   // added to the phase after each step

// Positions are in the pointer frame: x right, y down, pointer pixels scaled by 0.1.
struct SwarmState {
    float memberX[SWARM_SIZE]; // member x position, pointer frame
    float memberY[SWARM_SIZE]; // member y position, pointer frame (grows downwards)
    float tiltX[SWARM_SIZE];   // fixed rotation about x, degrees
    float tiltY[SWARM_SIZE];   // fixed rotation about y, degrees
    float tiltZ[SWARM_SIZE];   // fixed rotation about z, degrees
    float phase;               // animation phase, grows by phaseStep per step
    float pointerX;            // last pointer x from passive motion, window pixels
    float pointerY;            // last pointer y from passive motion, window pixels
};

extern SwarmState swarm; // the one swarm, zero at load

// Seeds the generator with the calendar time in seconds and draws every tilt.
void seedSwarm();
// Seeds the generator with `seed` and draws every tilt, member by member (x, y, z).
void seedSwarmWith(std::uint32_t seed);
// One motion step: places every member about the target, then advances the phase.
void advanceSwarm();
// Sets the target to the pointer's position in window pixels.
void setPointer(int x, int y);
