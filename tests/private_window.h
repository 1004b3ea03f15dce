// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The program's own window (openWindow) on a private Xvfb, for tests that
// call the renderer and the callbacks in their own process.
#pragma once

// Opens the window once per process, titled "swarm-test"; its OpenGL context
// is then current. Later calls do nothing.
void openPrivateProgramWindow();
