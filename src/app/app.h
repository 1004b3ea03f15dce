// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The application shell: the program's window and the step it takes between
// frames. main() wires these to GLUT; tests and the benchmark baseline open
// the very same window through openWindow.
#pragma once

// The window's size when it opens, pixels, as the build sets it (CMakeLists.txt).
constexpr int windowWidth = CUBESWARM_WINDOW_WIDTH;
constexpr int windowHeight = CUBESWARM_WINDOW_HEIGHT;

// Initialises GLUT from the command line (it takes the options it knows) and
// opens the program's window: double-buffered RGBA with a depth buffer, at
// (0, 0), windowWidth x windowHeight, titled with the program's name, or
// "cubeswarm" without one. Its OpenGL context is then current.
//
// From the start of GLUT's initialisation on, losing the display, a fatal
// GLUT or window-system error, and the window's destruction by another
// program each end the process at once with one line and exit status 1
// (failure.h).
void openWindow(int &argc, char **argv);
// GLUT idle callback: one motion step, then a request for the next frame;
// ends the program instead once its window has been destroyed.
void idle();
