// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// A desktop as people use one: a private Xvfb whose screen a reparenting
// window manager (Debian's openbox) manages.
#pragma once

#include <string>

#include "child_process.h"
#include "temporary_file.h"
#include "virtual_display.h"
#include "x_client.h"
#include "x_display.h"

class ManagedScreen : public XDisplay {
public:
    // Starts Xvfb with one screen of the given geometry and openbox on it, and
    // waits until openbox frames windows; throws a SetUpFailure, with what
    // openbox printed, if it does not within the set-up limit
    // (set_up_failure.h).
    explicit ManagedScreen(const std::string &screen = defaultScreen);

private:
    VirtualDisplay server_;
    XClient x_{server_.name()}; // watches openbox start
    TemporaryDirectory home_{"openbox"};
    ChildProcess openbox_;
};
