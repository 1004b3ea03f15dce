// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// An X display a test has started: a private Xvfb (VirtualDisplay), a screen
// that openbox manages (ManagedScreen) or a Wayland session's XWayland
// (WaylandSession). Each gives the same two things: the display's name, with
// which a test's XClient reaches the server, and the environment entry that
// puts a child process on it.
#pragma once

#include <string>

class XDisplay {
public:
    const std::string &name() const { return name_; } // such as ":3"
    std::string environmentEntry() const { return "DISPLAY=" + name_; }

protected:
    XDisplay() = default;
    ~XDisplay() = default;
    XDisplay(const XDisplay &) = default;
    XDisplay &operator=(const XDisplay &) = default;

    std::string name_; // set by the display once its server is up
};
