// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
#include "view.h"

#include <cmath>

namespace {

// Window pixels per world unit in the swarm's plane, for a window `height`
// pixels high (at the opening size 512 / (50 tan 35 degrees) = 14.62).
double pixelsPerUnit(int height) { return height / 2.0 * viewCotangent() / eyeDistance; }

} // namespace

double viewCotangent() { return 1.0 / std::tan(expectedFieldOfView / 2.0 * M_PI / 180.0); }

WindowPoint worldToWindow(double worldX, double worldY, int width, int height) {
    return {width / 2.0 + worldX * pixelsPerUnit(height),
            height / 2.0 - worldY * pixelsPerUnit(height)};
}

WindowPoint targetOnWindow(int pointerX, int pointerY, int width, int height) {
    const WorldPoint target =
        memberInWorld(pointerFrameScale * pointerX, pointerFrameScale * pointerY);
    return worldToWindow(target.x, target.y, width, height);
}

double swarmReach(int height) {
    return (memberReach + cubeReach) * pixelsPerUnit(height) * eyeDistance /
               (eyeDistance - cubeReach) +
           2.0;
}
