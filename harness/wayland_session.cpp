// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
#include "wayland_session.h"

#include <chrono>
#include <regex>

#include "polling.h"
#include "set_up_failure.h"
#include "time_bounds.h"
#include "x_client.h"

namespace {

// weston's output: room for the window in weston's frame below its panel,
// and narrower than the Xvfb's screen, which leaves a strip beyond it.
constexpr int outputWidth = 1600;
constexpr int outputHeight = 1200;

// Whether weston's output shows as a window on `screen`'s.
bool outputShown(XClient &screen) {
    Display *display = screen.connection();
    Window root = None;
    Window parent = None;
    Window *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) {
        return false;
    }
    bool shown = false;
    for (unsigned child = 0; child < count; ++child) {
        XWindowAttributes attributes;
        shown = shown || (XGetWindowAttributes(display, children[child], &attributes) != 0 &&
                          attributes.map_state == IsViewable && attributes.width == outputWidth);
    }
    if (children != nullptr) {
        XFree(children);
    }
    return shown;
}

} // namespace

// weston reads no settings of a user's, sees no outer Wayland session, and
// draws with pixman on the Xvfb, which needs no OpenGL of its own.
WaylandSession::WaylandSession()
    : weston_(
          WESTON,
          {"weston", "--backend=x11-backend.so", "--use-pixman", "--no-config",
           "--width=" + std::to_string(outputWidth), "--height=" + std::to_string(outputHeight),
           "--xwayland", "--socket=swarm-test", "--log=" + log_.path()},
          {"XDG_RUNTIME_DIR=" + runtime_.path(), "WAYLAND_DISPLAY=", screen_.environmentEntry()}) {
    const std::regex listening("xserver listening on display (:[0-9]+)");
    waitUntil(
        [&] {
            const std::string log = log_.contents();
            std::smatch match;
            if (std::regex_search(log, match, listening)) {
                name_ = match[1];
            }
            return !name_.empty() || !weston_.running();
        },
        setUpLimit());
    if (name_.empty()) {
        throw SetUpFailure("weston named no X display " + withinSetUpLimit() + ": " +
                           log_.contents() + weston_.standardError());
    }
    // weston's pointer is left on its panel, where no window opens, for a
    // window that opened under it would take it for the pointer's coming: the
    // Xvfb's pointer leaves the output, enters it at the panel's end, which puts
    // weston's there, and leaves it again.
    XClient screen(screen_.name());
    if (!waitUntil([&] { return outputShown(screen); }, setUpLimit())) {
        throw SetUpFailure("weston showed no output " + withinSetUpLimit() + ": " +
                           log_.contents() + weston_.standardError());
    }
    screen.movePointer(outputWidth, 0);
    screen.movePointer(outputWidth - 1, 0);
    screen.movePointer(outputWidth, 0);
    screen.sync();
}

bool WaylandSession::end() { return weston_.terminate(std::chrono::seconds(10)); }

bool WaylandSession::placed(XClient &x, Window window) {
    const WindowGeometry frame = x.geometry(x.topLevel(window));
    return frame.x != 0 || frame.y != 0;
}
