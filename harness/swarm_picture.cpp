// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
#include "swarm_picture.h"

#include <algorithm>
#include <cmath>

#include "capture.h"
#include "harness/expected.h"

namespace {

constexpr int fewestCubePixels = 20; // a few cubes' worth, at about 4.4 pixels a side

} // namespace

// Distances are taken from pixel centres, hence the 0.5, and the larger of the two axis distances
// decides, so the allowed region is a square of side 2 * reach.
Coverage coverageAround(const Capture &capture, WindowPoint target, double reach) {
    Coverage result;
    for (int y = 0; y < capture.height; ++y) {
        for (int x = 0; x < capture.width; ++x) {
            if (capture.at(x, y) != expectedBackground) {
                ++result.cubePixels;
                result.strays +=
                    std::max(std::fabs(x + 0.5 - target.x), std::fabs(y + 0.5 - target.y)) > reach;
            }
        }
    }
    return result;
}

// The floor grows with area: at scale 2 it is 80 pixels, at scale 0.5 it is 5. An all-background
// capture has no strays, and only this floor keeps it from passing.
bool gathered(const Coverage &coverage, double scale) {
    return coverage.cubePixels >= fewestCubePixels * scale * scale && coverage.strays == 0;
}

// The scale comes from the widths alone, so the capture must keep the frame's proportions. A
// 1200-wide frame captured 600 wide gives 0.5, which halves target and reach alike.
Gathering gatheringIn(const Capture &capture, int pointerX, int pointerY, int drawnWidth,
                      int drawnHeight) {
    const double scale = static_cast<double>(capture.width) / drawnWidth;
    const WindowPoint target = targetOnWindow(pointerX, pointerY, drawnWidth, drawnHeight);
    const Coverage coverage = coverageAround(capture, {target.x * scale, target.y * scale},
                                             swarmReach(drawnHeight) * scale);
    return {gathered(coverage, scale), coverage};
}
