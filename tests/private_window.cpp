// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
#include "private_window.h"

#include <cstdlib>

#include "app/app.h"
#include "harness/virtual_display.h"

void openPrivateProgramWindow() {
    // Static, so it lives until the process exits: the window that the first test opens still has
    // its server in later ones.
    static VirtualDisplay server;
    static bool open = false;
    if (open) {
        return;
    }
    setenv("DISPLAY", server.name().c_str(), 1);
    int argc = 1;
    char name[] = "swarm-test";
    char *argv[] = {name, nullptr};
    openWindow(argc, argv);
    open = true;
}
