// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// What the program does beyond GLUT on the window system it runs on, and the
// one place where the systems differ, each defining it in its folder: X11
// (src/x11), as on Linux, Windows (src/windows), and a web page (src/web),
// whose canvas and WebGL context are the window; X11 and the web share their
// standard error (src/posix). The rest of the program is the same on all three.
#pragma once

#include <string>

// Shows the user `line`, which holds no control character, as one line: on
// standard error, and on Windows, where a program with a window has no
// console, in a message box too, which the user closes; on a web page, under
// the canvas and on the browser's console.
void reportFailure(const std::string &line);
// Called before GLUT's initialisation: leaves out of what GLUT reads from
// the environment what another window system set there for its own programs
// and means nothing on this one.
void ignoreOtherSystemsSettings();
// Called before GLUT's initialisation: from then on a lost connection to the
// display and a fatal error of the window system end the program (endWith).
void watchTheWindowSystem();
// Called once the window exists, with its OpenGL context current: from then
// on the window's destruction by another program is noticed. On a web page,
// where the browser offered no WebGL context, it ends the program (endWith).
void watchTheWindow();
// Called by the idle step: ends the program (endWith) once its window has
// been destroyed by another program, or a web page's WebGL context lost.
void endIfTheWindowIsGone();
