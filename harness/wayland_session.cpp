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
    {
        XClient screen(screen_.name());
        screen.movePointer(outputWidth, 0);
        screen.sync();
    }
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
}

bool WaylandSession::end() { return weston_.terminate(std::chrono::seconds(10)); }
