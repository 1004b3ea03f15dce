// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// Where the program's camera and projection put the swarm's plane on its
// window, and its members in that plane, worked out from the view alone: the
// expected vertical field of view and an aspect of the window's own shape,
// looking at the plane z = 0 from the eye's distance, with the pointer
// frame's origin where the facts put it (facts.json: eyeDistance,
// pointerFrameScale, pointerFrameOriginX and Y, memberReach, cubeEdge). The
// one home of the view's projection: the browser tests take its results
// from the tools that use it.
#pragma once

#include "harness/expected.h"
#include "swarm/swarm.h"

// A position on a window, in pixels from its top-left corner.
struct WindowPoint {
    double x;
    double y;
};

// A point of the swarm's plane, z = 0, in world units.
struct WorldPoint {
    double x;
    double y;
};
// A point of the world, in world units: the eye is at z = eyeDistance, looking
// down -z at the swarm's plane, z = 0.
struct WorldPoint3 {
    double x;
    double y;
    double z;
};

// Where the renderer draws a member stored at (x, y) in the pointer frame:
// moved to that frame's origin, with y turned to grow upwards.
inline WorldPoint memberInWorld(double x, double y) {
    return {pointerFrameOriginX + x, pointerFrameOriginY - y};
}
// The same for member `member` of `state`, in single precision as the
// renderer's translation holds it: bit for bit the renderer's float sums, as
// a sum of two floats taken in double precision rounds to their float sum.
struct MemberPlacement {
    float x;
    float y;
};
inline MemberPlacement placementOf(const SwarmState &state, int member) {
    const WorldPoint world = memberInWorld(state.memberX[member], state.memberY[member]);
    return {static_cast<float>(world.x), static_cast<float>(world.y)};
}
// Where world point (worldX, worldY, 0) appears on a window of the given size.
WindowPoint worldToWindow(double worldX, double worldY, int width = expectedWindowWidth,
                          int height = expectedWindowHeight);
// Where world point `point` appears on a window of the given size.
WindowPoint worldToWindow(WorldPoint3 point, int width, int height);
// Window pixels per world unit across the line of sight, `distance` units
// from the eye, on a window `height` pixels high.
double pixelsPerUnitAt(double distance, int height);
// How far a member's cube, however tilted, reaches from its middle: half its
// body diagonal.
double cubeReach();
// The swarm's centre on the window for a pointer at window pixel (pointerX,
// pointerY): world (0.1 pointerX - 60, 40 - 0.1 pointerY).
WindowPoint targetOnWindow(int pointerX, int pointerY, int width = expectedWindowWidth,
                           int height = expectedWindowHeight);
// cot(fovy / 2) of that view: the projection matrix's element [1][1], and
// [0][0] times the aspect.
double viewCotangent();
// How far from the target a cube pixel can lie, in window pixels along either
// axis: no member strays more than memberReach from it, and a tilted cube
// reaches cubeReach() further, a little more where it leans towards the eye.
double swarmReach(int height = expectedWindowHeight);
