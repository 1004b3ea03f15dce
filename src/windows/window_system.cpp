// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The window system on Windows. GLUT ends the program itself when its window
// is closed, and only the program's own thread may destroy its window, so
// there is neither a connection to lose nor a window to watch: a failure is
// GLUT's, and it is shown in a message box, since a program with a window
// has no console on Windows.
#include "app/window_system.h"

#include <io.h>
#include <windows.h>

#include <cstdlib>
#include <string>

void reportFailure(const std::string &line) {
    // Standard error too, for whoever started it with one (a script, a test).
    const std::string whole = line + '\n';
    const int written = _write(2, whole.data(), static_cast<unsigned int>(whole.size()));
    static_cast<void>(written); // there may be no standard error at all
    MessageBoxA(nullptr, line.c_str(), "cubeswarm", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

void ignoreOtherSystemsSettings() {
    // GLUT takes DISPLAY (getenv) for the name of a Windows display device,
    // and warns that there is none by that name. Windows sets none; wine,
    // MSYS2 and Cygwin shells, and X servers for Windows set one to name an X
    // server. A -display on the command line is still GLUT's.
    static_cast<void>(_putenv("DISPLAY=")); // should it fail, GLUT only warns
}

void watchTheWindowSystem() {}

void watchTheWindow() {}

void endIfTheWindowIsGone() {}
