// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// What the program must show, as the tests state it: written here once, apart
// from the program's own constants, so that a change to one of those fails a
// test rather than moving the test's expectation with it.
#pragma once

#include <string>

// The facts the browser tests state too, from facts.json: the window's size
// and background, the field of view, the title of a program without a name.
#include "facts.h"

// Where a Windows program's window opens under wine with no window manager.
// GLUT on Windows puts the window's outer frame, not its client area, at the
// position asked for; the client area, which is the window X shows, lies
// inside the frame's border and below its caption, by as much as the default
// metrics of the wine release (as `wine --version` names it) make them.
struct WindowsClientOrigin {
    const char *wine;
    int x;
    int y;
};
constexpr WindowsClientOrigin expectedWindowsClientOrigins[] = {
    {"wine-8.0", 4, 23},  // Debian 12's
    {"wine-10.0", 4, 30}, // Debian 13's: a taller caption
};

// The one line the program writes when it loses the X server of `display`
// (such as ":3").
inline std::string expectedLostConnectionLine(const std::string &display) {
    return "cubeswarm: lost the connection to the X server " + display + "\n";
}
// The one line it writes when another client destroys its window.
constexpr const char *expectedWindowDestroyedLine =
    "cubeswarm: its window was destroyed by another X client\n";
// How GLUT's own messages about the program begin, for a program started
// under the name `programName` (as the message writes it).
inline std::string expectedGlutMessageStart(const std::string &programName = "cubeswarm") {
    return "freeglut (" + programName + "): ";
}
