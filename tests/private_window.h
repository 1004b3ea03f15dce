// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The program's own window (openWindow) on a private Xvfb, for tests that
// call the renderer and the callbacks in their own process.
#pragma once

// Opens the window once per process, titled "swarm-test"; its OpenGL context
// is then current. Later calls do nothing. Called from each case's SetUp, not
// SetUpTestSuite: GoogleTest reports the cases of a suite whose set-up fails
// as skipped, and a window that cannot open must fail them.
void openPrivateProgramWindow();
