// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// How the program ends on a failure it cannot go on from: a lost display, a
// fatal GLUT or window-system error, a window destroyed behind GLUT's back.
#pragma once

#include <string>

// Reports `text` as one line, each control character and DEL in it written
// as an escape (\n, \t, \x1b), where the window system shows a failure
// (reportFailure in window_system.h), and ends the process with status 1.
// No exit hooks run: those of GLUT and the OpenGL driver would talk to a dead
// connection, or wait on a lock held by the call that failed.
[[noreturn]] void endWith(const std::string &text);
