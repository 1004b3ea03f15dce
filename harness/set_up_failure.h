// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// What the harness throws when something a test or benchmark stands on (a
// server, a window manager, a session, a temporary file) cannot be set up,
// and how long it waits for each of those to come up.
// GoogleTest fails the test with its message, and the stack's destructors
// still stop whatever was started; a benchmark ends with the message.
#pragma once

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>

class SetUpFailure : public std::runtime_error {
public:
    explicit SetUpFailure(const std::string &what) : std::runtime_error("set-up failed: " + what) {}
};

// 20 s, or CUBESWARM_SETUP_SECONDS where everything starts slower, as under
// an emulator of another processor.
inline std::chrono::seconds setUpLimit() {
    static const std::chrono::seconds limit = [] {
        const char *given = std::getenv("CUBESWARM_SETUP_SECONDS");
        if (given == nullptr) {
            return std::chrono::seconds(20);
        }
        char *end = nullptr;
        const long seconds = std::strtol(given, &end, 10);
        if (end == given || *end != '\0' || seconds <= 0) {
            throw SetUpFailure(std::string("CUBESWARM_SETUP_SECONDS is not a number of seconds: ") +
                               given);
        }
        return std::chrono::seconds(seconds);
    }();
    return limit;
}

// The limit as the failures name it: "within 20 s".
inline std::string withinSetUpLimit() {
    return "within " + std::to_string(setUpLimit().count()) + " s";
}
