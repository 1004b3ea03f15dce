// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The GL error probe (gl_error_probe.cpp), preloaded into the real program,
// and its log: what the probe writes and how the tests read it.
#pragma once

#include <string>
#include <vector>

#include "temporary_file.h"

// Names the file the probe appends its log to.
constexpr const char *glErrorLogVariable = "CUBESWARM_GL_ERROR_LOG";
// The log's first line, written at the first buffer swap: the probe is in place.
constexpr const char *glErrorLogChecking = "checking\n";
// Then one line for every OpenGL error seen, its code in hexadecimal.
constexpr const char *glErrorLineFormat = "error 0x%04X\n";

class GlErrorLog {
public:
    GlErrorLog() = default;

    // The entries that preload the probe into a program and name this log.
    std::vector<std::string> environment() const;
    // Empty once the probe has seen a swap and no error; else the log.
    std::string problems() const;

private:
    TemporaryFile file_{"gl-errors"};
};
