// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// Where the program's camera and projection put the swarm's plane on its
// window, worked out from the view alone: the expected vertical field of view
// (expected.h) and an aspect of the window's own shape, looking at the plane z = 0 from 50
// units away, with the pointer frame's origin at world (-60, 40).
#pragma once

#include "expected.h"

// The view's facts, each stated once for the tests of every build (the
// browser tests read them from here too).
constexpr double eyeDistance = 50.0;          // from the eye to the swarm's plane
constexpr double pointerFrameScale = 0.1;     // world units per pointer pixel
constexpr double pointerFrameOriginX = -60.0; // world x of the pointer frame's origin
constexpr double pointerFrameOriginY = 40.0;  // world y of that origin (the frame grows down)
constexpr double memberReach = 18.0;          // the farthest a member strays from the target
constexpr double cubeReach = 0.26;            // how far a tilted cube of edge 0.3 reaches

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

// Where the renderer draws a member stored at (x, y) in the pointer frame.
WorldPoint memberInWorld(double x, double y);
// Where world point (worldX, worldY, 0) appears on a window of the given size.
WindowPoint worldToWindow(double worldX, double worldY, int width = expectedWindowWidth,
                          int height = expectedWindowHeight);
// The swarm's centre on the window for a pointer at window pixel (pointerX,
// pointerY): world (0.1 pointerX - 60, 40 - 0.1 pointerY).
WindowPoint targetOnWindow(int pointerX, int pointerY, int width = expectedWindowWidth,
                           int height = expectedWindowHeight);
// cot(fovy / 2) of that view: the projection matrix's element [1][1], and
// [0][0] times the aspect.
double viewCotangent();
// How far from the target a cube pixel can lie, in window pixels along either
// axis: no member strays more than 18 units from it, and a tilted cube of edge
// 0.3 reaches 0.26 units further, a little more where it leans towards the eye.
double swarmReach(int height = expectedWindowHeight);
