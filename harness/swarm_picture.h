// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// Where a capture shows the swarm: whether it has gathered about a target,
// as the view puts the target on the picture (view.h).
#pragma once

#include "view.h"

struct Capture;

// Pixels of a capture that are not the background, and of those, the pixels
// farther from `target` than any member can be (along either axis).
struct Coverage {
    int cubePixels = 0;
    int strays = 0;
};
Coverage coverageAround(const Capture &capture, WindowPoint target, double reach = swarmReach());
// The swarm has gathered: a few cubes' worth of pixels show (in a picture
// `scale` times the window's size), none of them beyond its reach.
bool gathered(const Coverage &coverage, double scale = 1.0);

// Whether `capture`, a picture of a frame drawn at `drawnWidth` x
// `drawnHeight` and shown at the capture's own size, shows the swarm
// gathered about the target of a pointer at pixel (pointerX, pointerY) of
// that frame; with the coverage it saw, in the capture's pixels.
struct Gathering {
    bool gathered;
    Coverage coverage;
};
Gathering gatheringIn(const Capture &capture, int pointerX, int pointerY, int drawnWidth,
                      int drawnHeight);
