// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
#include "view.h"

#include <cmath>

double viewCotangent() { return 1.0 / std::tan(expectedFieldOfView / 2.0 * M_PI / 180.0); }

// At the swarm's plane on the opening window, 512 / (50 tan 35 degrees) = 14.62.
double pixelsPerUnitAt(double distance, int height) {
    return height / 2.0 * viewCotangent() / distance;
}

double cubeReach() { return std::sqrt(3.0) / 2.0 * cubeEdge; }

// The point must lie nearer than the eye, z below eyeDistance, or the division by distance fails
// or mirrors it. One scale, set by the height, serves both axes.
WindowPoint worldToWindow(WorldPoint3 point, int width, int height) {
    const double scale = pixelsPerUnitAt(eyeDistance - point.z, height);
    return {width / 2.0 + point.x * scale, height / 2.0 - point.y * scale};
}

WindowPoint worldToWindow(double worldX, double worldY, int width, int height) {
    return worldToWindow(WorldPoint3{worldX, worldY, 0.0}, width, height);
}

// Pointer (600, 400) maps to world (0, 0), and so to the middle of a window of whatever size.
WindowPoint targetOnWindow(int pointerX, int pointerY, int width, int height) {
    const WorldPoint target =
        memberInWorld(pointerFrameScale * pointerX, pointerFrameScale * pointerY);
    return worldToWindow(target.x, target.y, width, height);
}

// The scale is taken cubeReach() nearer the eye than the plane, where pixels per unit are larger;
// 2 pixels of margin follow.
double swarmReach(int height) {
    return (memberReach + cubeReach()) * pixelsPerUnitAt(eyeDistance - cubeReach(), height) + 2.0;
}
