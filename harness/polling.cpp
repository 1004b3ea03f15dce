// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
#include "polling.h"

#include <thread>

namespace {

constexpr int fewestAskings = 5; // for holdsThroughout

// Asks `done` at once and then every `interval`, until it is true or, once it
// has been asked `fewest` times, `span` has passed. True if it ever was.
bool pollFor(const std::function<bool()> &done, std::chrono::milliseconds span,
             std::chrono::milliseconds interval, int fewest) {
    const auto end = std::chrono::steady_clock::now() + span;
    for (int asked = 1;; ++asked) {
        if (done()) {
            return true;
        }
        if (asked >= fewest && std::chrono::steady_clock::now() >= end) {
            return false;
        }
        std::this_thread::sleep_for(interval);
    }
}

} // namespace

bool waitUntil(const std::function<bool()> &holds, std::chrono::milliseconds timeout,
               std::chrono::milliseconds interval) {
    return pollFor(holds, timeout, interval, 1);
}

bool holdsThroughout(const std::function<bool()> &holds, std::chrono::milliseconds span,
                     std::chrono::milliseconds interval) {
    return !pollFor([&] { return !holds(); }, span, interval, fewestAskings);
}
