// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// A private Xvfb server for one test process. Xvfb picks a free display number
// itself (-displayfd), so any number of test processes can run side by side.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "child_process.h"
#include "harness/expected.h" // defaultScreen, the screen unless a test asks for another
#include "x_display.h"

class VirtualDisplay : public XDisplay {
public:
    // Starts Xvfb with one screen of the given geometry and any further Xvfb
    // options (such as "-extension", "GLX" to serve no OpenGL); throws a
    // SetUpFailure, with an install hint if Xvfb is missing, if it does not
    // start.
    explicit VirtualDisplay(const std::string &screen = defaultScreen,
                            const std::vector<std::string> &options = {});
    // Ends the server as kill() does, so that it removes its socket and lock.
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay &) = delete;
    VirtualDisplay &operator=(const VirtualDisplay &) = delete;

    // Ends the server now, as a crash or logout would.
    void kill();

private:
    std::optional<ChildProcess> server_; // made once the pipe it reports on is open
};
