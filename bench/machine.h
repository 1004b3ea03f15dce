// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The machine a benchmark ran on, as its record names it.
#pragma once

#include <X11/Xlib.h>

#include <string>

struct Machine {
    std::string cpu;       // "model name" of /proc/cpuinfo
    unsigned cores = 0;    // processors online
    std::string renderer;  // GL_RENDERER, such as "llvmpipe (LLVM 15.0.6, 256 bits)"
    std::string glVersion; // GL_VERSION, which names Mesa's version
    std::string xServer;   // vendor and release of the X server
    std::string kernel;    // uname: system, release and version
    std::string system;    // PRETTY_NAME of /etc/os-release
};

// Describes this machine, asking the X server on `display` for an OpenGL
// context to read the renderer's strings from.
Machine describeMachine(Display *display);
