// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// How long the harness waits for what a test or benchmark stands on to come
// up, how much longer it waits for anything where everything runs slower, and
// how its failures name a span.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

#include "facts.h"
#include "set_up_failure.h"

// The set-up limit, setUpSeconds (facts.json), or the CUBESWARM_SETUP_SECONDS the
// environment gives where everything starts slower, as under an emulator.
inline std::chrono::seconds setUpLimit() {
    static const std::chrono::seconds limit = [] {
        const char *given = std::getenv("CUBESWARM_SETUP_SECONDS");
        if (given == nullptr) {
            return std::chrono::seconds(setUpSeconds);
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

// The limit as the failures name it, "within 20 s".
inline std::string withinSetUpLimit() {
    return "within " + std::to_string(setUpLimit().count()) + " s";
}

// A bound on how soon the program answers (a key, a close request, a lost
// server), lengthened by the factor the set-up limit is raised by, so that
// under an emulator a slow answer is told from a hang as it is natively.
// With the usual limit it is `usual` itself.
inline std::chrono::milliseconds lengthened(std::chrono::milliseconds usual) {
    const auto raised = std::max(setUpLimit(), std::chrono::seconds(setUpSeconds));
    return usual * raised.count() / setUpSeconds;
}

// A span as the failures name it: "10 s", or "500 ms" below whole seconds.
inline std::string spanInWords(std::chrono::milliseconds span) {
    return span.count() % 1000 == 0 ? std::to_string(span.count() / 1000) + " s"
                                    : std::to_string(span.count()) + " ms";
}
