// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// A Wayland session on a screen: weston on a private Xvfb, its output a
// window at the screen's top-left corner, with XWayland, on a socket in a
// runtime directory of its own. Input events sent to that Xvfb reach weston
// as its seat's, as a person's at the keyboard and mouse would.
#pragma once

#include <X11/Xlib.h>

#include <string>

#include "child_process.h"
#include "temporary_file.h"
#include "virtual_display.h"
#include "x_display.h"

class XClient;

// Its display is XWayland's.
class WaylandSession : public XDisplay {
public:
    // Starts Xvfb and weston on it, waits until weston's log names the X
    // display XWayland takes (the first free number; XWayland starts at the
    // first X client) and its output shows, and leaves the Xvfb's pointer
    // beyond that output (see screen()); throws a SetUpFailure, with weston's
    // log, if either does not within the set-up limit.
    WaylandSession();

    // The Xvfb weston's output shows on, where input is sent. weston's output
    // is as tall as its screen and narrower; XWayland's screen is weston's
    // output, so a point of one is the same point of the other. weston follows
    // the pointer by its moves and takes its place anew each time it enters
    // the output, which is why it starts beyond it.
    const XDisplay &screen() const { return screen_; }

    // Whether weston's shell has placed `window`, a window of XWayland's: it
    // opens where it asks, at the screen's top-left corner, and the shell
    // moves its frame below the panel, where the pointer must then find it.
    static bool placed(XClient &x, Window window);

    // Ends the session as a logout does; true once weston has gone, within 10 s.
    bool end();

private:
    VirtualDisplay screen_;
    TemporaryDirectory runtime_{"wayland"};
    TemporaryFile log_{"weston-log"};
    ChildProcess weston_;
};
