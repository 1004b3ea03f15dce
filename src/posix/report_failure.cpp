// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// A failure shown where POSIX's standard error is all a window system has: on
// X11, and on a web page, whose script (page.js) shows that stream under the
// canvas and on the browser's console.
#include "app/window_system.h"

#include <unistd.h>

#include <string>

// In one piece, so that it stays one line beside another program's output.
void reportFailure(const std::string &line) {
    const std::string whole = line + '\n';
    const ssize_t written = write(STDERR_FILENO, whole.data(), whole.size());
    static_cast<void>(written); // nothing is left to do if even this fails
}
