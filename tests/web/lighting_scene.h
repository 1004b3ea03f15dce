// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// One fixed frame of the swarm, drawn by the program's own model and renderer,
// for comparing the desktop build's lighting with the web build's: the same
// state on both, drawn large, so that each cube's faces are many pixels wide.
#pragma once

#include <string>

#include "harness/expected.h"

// The frame's size, as the tests' facts give it.
constexpr int sceneWidth = lightingSceneWidth;
constexpr int sceneHeight = lightingSceneHeight;

// Seeds the swarm with a fixed seed, points at (600, 400), steps it a fixed
// number of times, and draws one frame with the program's initScene, reshape
// and display, in the OpenGL context that is current.
void drawScene();
// The drawn state, as one line of JSON: the frame's size, and for each member
// its translation and its three tilts, as the renderer hands them to OpenGL.
std::string sceneState();
