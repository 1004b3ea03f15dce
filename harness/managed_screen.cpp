// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
#include "managed_screen.h"

#include <algorithm>
#include <chrono>

#include "polling.h"
#include "set_up_failure.h"
#include "time_bounds.h"

namespace {

using namespace std::chrono_literals;

// Whether a window manager has announced itself on the root window, within
// the set-up limit or until `manager` ends.
bool announced(XClient &x, ChildProcess &manager) {
    const Atom check = XInternAtom(x.connection(), "_NET_SUPPORTING_WM_CHECK", False);
    const Atom selection = XInternAtom(x.connection(), "WM_S0", False);
    return waitUntil(
               [&] {
                   int count = 0;
                   Atom *atoms =
                       XListProperties(x.connection(), DefaultRootWindow(x.connection()), &count);
                   const bool listed =
                       atoms != nullptr && std::find(atoms, atoms + count, check) != atoms + count;
                   if (atoms != nullptr) {
                       XFree(atoms);
                   }
                   return (listed && XGetSelectionOwner(x.connection(), selection) != None) ||
                          !manager.running();
               },
               setUpLimit()) &&
           manager.running();
}

// Whether the window manager frames a probe window, mapped again every 200 ms
// until it does.
bool framesAProbe(XClient &x) {
    Display *display = x.connection();
    const Window probe =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
    const bool framed = waitUntil(
        [&] {
            XMapWindow(display, probe);
            x.sync();
            return x.topLevel(probe) != probe;
        },
        setUpLimit(), 200ms);
    XDestroyWindow(display, probe);
    x.sync();
    return framed;
}

} // namespace

// openbox's configuration, cache and data directories are its own, so no
// user's settings apply. It announces itself on the root window before it has
// loaded its theme and fonts, and a window mapped in that gap is never
// managed; so it counts as ready only once it has framed a probe window.
ManagedScreen::ManagedScreen(const std::string &screen)
    : server_(screen),
      openbox_(OPENBOX, {"openbox"},
               {server_.environmentEntry(), "XDG_CONFIG_HOME=" + home_.path(),
                "XDG_CACHE_HOME=" + home_.path(), "XDG_DATA_HOME=" + home_.path()}) {
    name_ = server_.name();
    if (!announced(x_, openbox_)) {
        throw SetUpFailure(
            (openbox_.running()
                 ? "openbox did not take the screen " + withinSetUpLimit() + ": "
                 : "openbox ended with " + describeStatus(*openbox_.waitForExit({})) + ": ") +
            openbox_.standardError());
    }
    if (!framesAProbe(x_)) {
        throw SetUpFailure("openbox took the screen but framed no window " + withinSetUpLimit() +
                           ": " + openbox_.standardError());
    }
}
