// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// What the harness throws when something a test or benchmark stands on (a
// server, a window manager, a session, a temporary file) cannot be set up.
// GoogleTest fails the test with its message, and the stack's destructors
// still stop whatever was started; a benchmark ends with the message.
#pragma once

#include <stdexcept>
#include <string>

class SetUpFailure : public std::runtime_error {
public:
    explicit SetUpFailure(const std::string &what) : std::runtime_error("set-up failed: " + what) {}
};
