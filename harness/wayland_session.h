// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// A Wayland session with no screen: a headless weston with XWayland, on a
// socket in a runtime directory of its own.
#pragma once

#include <string>

#include "child_process.h"
#include "temporary_file.h"
#include "x_display.h"

// Its display is XWayland's.
class WaylandSession : public XDisplay {
public:
    // Starts weston and waits until its log names the X display XWayland
    // takes (the first free number; XWayland starts at the first X client);
    // throws a SetUpFailure, with weston's log, if none is named within the set-up limit.
    WaylandSession();

    // Ends the session as a logout does; true once weston has gone, within 10 s.
    bool end();

private:
    TemporaryDirectory runtime_{"wayland"};
    TemporaryFile log_{"weston-log"};
    ChildProcess weston_;
};
