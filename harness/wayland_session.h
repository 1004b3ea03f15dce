// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// A Wayland session with no screen: a headless weston with XWayland, on a
// socket in a runtime directory of its own.
#pragma once

#include <string>

#include "child_process.h"
#include "temporary_file.h"

class WaylandSession {
public:
    // Starts weston and waits until its log names the X display XWayland
    // takes (the first free number; XWayland starts at the first X client);
    // throws a SetUpFailure, with weston's log, if none is named within the set-up limit.
    WaylandSession();

    // The environment entry that puts a child process on XWayland's display.
    std::string environmentEntry() const { return "DISPLAY=" + display_; }
    const std::string &display() const { return display_; }
    // Ends the session as a logout does; true once weston has gone, within 10 s.
    bool end();

private:
    TemporaryDirectory runtime_{"wayland"};
    TemporaryFile log_{"weston-log"};
    ChildProcess weston_;
    std::string display_;
};
