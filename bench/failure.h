// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The benchmark itself could not run. Thrown, so that every program and X
// server it started is ended on the way out; main reports it.
#pragma once

#include <stdexcept>
#include <string>

struct BenchFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] inline void fail(const std::string &why) { throw BenchFailure(why); }
