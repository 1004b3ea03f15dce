// SPDX-FileCopyrightText: 2026 The swarm developers
// SPDX-License-Identifier: MIT
#include "running_swarm.h"

#include "polling.h"

#include <X11/keysym.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <thread>

const char *const builtSwarm = SWARM_EXECUTABLE;

namespace {

constexpr std::uint32_t background = 0x0000FF;
constexpr int fewestCubePixels = 20; // a few cubes' worth, at about 4.4 pixels a side

bool gathered(const Coverage &coverage) {
    return coverage.cubePixels >= fewestCubePixels && coverage.strays == 0;
}

} // namespace

Coverage coverageAround(const Capture &capture, WindowPoint target, double reach) {
    Coverage result;
    for (int y = 0; y < capture.height; ++y) {
        for (int x = 0; x < capture.width; ++x) {
            if (capture.at(x, y) != background) {
                ++result.cubePixels;
                result.strays +=
                    std::max(std::fabs(x + 0.5 - target.x), std::fabs(y + 0.5 - target.y)) > reach;
            }
        }
    }
    return result;
}

RunningSwarm::RunningSwarm(XClient &x, const std::string &displayName,
                           const std::vector<std::string> &args,
                           const std::vector<std::string> &environment,
                           const std::string &executable)
    : x_(x), process_(executable, args, displayName, environment),
      window_(x.waitForWindow(process_.pid(), std::chrono::seconds(20))) {}

std::string RunningSwarm::noWindowReport() {
    std::string report = "no window of the program was found within 20 s; it ";
    if (process_.running()) {
        report += x_.hasAnyWindowOf(process_.pid()) ? "is still running, with an unmapped window"
                                                    : "is still running, with no window at all";
    } else {
        report += "has ended with " + describeStatus(*process_.waitForExit({}));
    }
    return report + "; it printed \"" + process_.standardOutput() + "\" and on standard error \"" +
           process_.standardError() + "\"";
}

bool RunningSwarm::eventually(const std::function<bool(const Capture &)> &holds,
                              std::chrono::milliseconds timeout) {
    return waitUntil([&] { return holds(x_.capture(window_)); }, timeout);
}

bool RunningSwarm::gathersAround(int pointerX, int pointerY, std::chrono::milliseconds timeout) {
    return eventually(
        [&](const Capture &capture) {
            return gathered(coverageAround(
                capture, targetOnWindow(pointerX, pointerY, capture.width, capture.height),
                swarmReach(capture.height)));
        },
        timeout);
}

bool RunningSwarm::staysAround(int pointerX, int pointerY, std::chrono::milliseconds span) {
    const auto end = std::chrono::steady_clock::now() + span;
    do {
        const Capture capture = x_.capture(window_);
        if (!gathered(coverageAround(
                capture, targetOnWindow(pointerX, pointerY, capture.width, capture.height),
                swarmReach(capture.height)))) {
            return false;
        }
    } while (std::chrono::steady_clock::now() < end);
    return true;
}

std::string RunningSwarm::quitWithEscape() {
    if (!process_.running()) {
        return "it had already ended: " + describeStatus(*process_.waitForExit({}));
    }
    const WindowGeometry geometry = x_.geometry(window_);
    x_.movePointer(geometry.x + geometry.width / 2, geometry.y + geometry.height / 2);
    x_.tapKey(XK_Escape);
    const auto status = process_.waitForExit(std::chrono::seconds(10));
    if (!status) {
        return "still running 10 s after Escape";
    }
    std::string problems;
    if (!WIFEXITED(*status) || WEXITSTATUS(*status) != 0) {
        problems += "ended with " + describeStatus(*status) + "; ";
    }
    if (!process_.standardOutput().empty()) {
        problems += "printed \"" + process_.standardOutput() + "\"; ";
    }
    if (!process_.standardError().empty()) {
        problems += "printed on standard error \"" + process_.standardError() + "\"; ";
    }
    return problems;
}
