// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
#include "wayland_session.h"

#include <chrono>
#include <regex>

#include "polling.h"
#include "set_up_failure.h"
#include "time_bounds.h"

// weston sees no outer session of either kind.
WaylandSession::WaylandSession()
    : weston_(WESTON,
              {"weston", "--backend=headless-backend.so", "--xwayland", "--socket=swarm-test",
               "--log=" + log_.path()},
              {"XDG_RUNTIME_DIR=" + runtime_.path(), "WAYLAND_DISPLAY=", "DISPLAY="}) {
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
