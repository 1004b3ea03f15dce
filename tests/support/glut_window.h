// SPDX-FileCopyrightText: 2026 The swarm developers
// SPDX-License-Identifier: MIT
// A GLUT window of the program's size and display mode on a private Xvfb,
// opened once per test process, with its OpenGL context current.
#pragma once

constexpr int windowWidth = 1280;
constexpr int windowHeight = 1024;

void openGlutWindow();
// Initialises GLUT from the command line and opens a window of the program's
// size, position and display mode titled `title`, its context current.
void createProgramWindow(int &argc, char **argv, const char *title);
