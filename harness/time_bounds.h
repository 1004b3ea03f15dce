// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// How long the harness waits for what a test or benchmark stands on to come
// up, how much longer it waits for anything where everything runs slower, and
// how its failures name a span.
#pragma once

#include <chrono>
#include <string>

#include "set_up_limit.h"

// The set-up limit, as the build was configured: setUpSeconds (facts.json),
// or the longer CUBESWARM_SETUP_SECONDS its environment gave, where
// everything starts slower, as under an emulator.
inline std::chrono::seconds setUpLimit() { return std::chrono::seconds(setUpLimitSeconds); }

// The limit as the failures name it, "within 20 s".
inline std::string withinSetUpLimit() {
    return "within " + std::to_string(setUpLimit().count()) + " s";
}

// A bound on how soon the program answers (a key, a close request, a lost
// server), lengthened by the build's slowing, as the set-up limit is, so
// that under an emulator a slow answer is told from a hang as it is
// natively. With the usual limit it is `usual` itself.
inline std::chrono::milliseconds lengthened(std::chrono::milliseconds usual) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(usual * slowing);
}

// A span as the failures name it: "10 s", or "500 ms" below whole seconds.
inline std::string spanInWords(std::chrono::milliseconds span) {
    return span.count() % 1000 == 0 ? std::to_string(span.count() / 1000) + " s"
                                    : std::to_string(span.count()) + " ms";
}
