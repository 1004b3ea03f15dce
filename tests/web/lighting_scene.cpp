// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
#include "lighting_scene.h"

#include <cstdio>

#include "harness/view.h"
#include "render/render.h"
#include "swarm/swarm.h"

namespace {
constexpr unsigned sceneSeed = 20261225;
constexpr int sceneSteps = 37;
} // namespace

void drawScene() {
    // Seed and pointer are set before the first step, so that the 37 steps run from the same start
    // with the same pointer in either build. Nothing is drawn until the last step is done, so the
    // frame and sceneState show the same state.
    seedSwarmWith(sceneSeed);
    setPointer(600, 400);
    for (int step = 0; step < sceneSteps; ++step) {
        advanceSwarm();
    }
    initScene();
    reshape(sceneWidth, sceneHeight);
    display();
}

std::string sceneState() {
    std::string state = "{\"width\":" + std::to_string(sceneWidth) +
                        ",\"height\":" + std::to_string(sceneHeight) + ",\"members\":[";
    for (int i = 0; i < SWARM_SIZE; ++i) {
        const MemberPlacement placement = placementOf(swarm, i);
        char member[200];
        // Nine significant digits tell apart any two single-precision values.
        std::snprintf(member, sizeof member,
                      "%s{\"x\":%.9g,\"y\":%.9g,\"tiltX\":%.9g,\"tiltY\":%.9g,\"tiltZ\":%.9g}",
                      i == 0 ? "" : ",", double{placement.x}, double{placement.y},
                      double{swarm.tiltX[i]}, double{swarm.tiltY[i]}, double{swarm.tiltZ[i]});
        state += member;
    }
    return state + "]}";
}
