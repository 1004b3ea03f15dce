// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// Where every program under benchmark runs: private X servers, one per run
// that may go at once, each with the benchmark's connection to it; Mesa's
// shader cache; the same address layout at every start; the machine, as the
// record names it.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "harness/temporary_file.h"
#include "harness/virtual_display.h"
#include "harness/x_client.h"
#include "machine.h"
#include "settings.h"

// A program the benchmark runs, and its name in figures and messages.
struct Program {
    std::string path;
    std::string name;
};
const Program &swarmProgram();
const Program &baselineProgram();
// Both programs are started by this name, which becomes their window title.
constexpr const char *startedAs = "swarm";

// One X server, and the benchmark's connection to it, for one run at a time.
class Lane {
public:
    Lane() : server_(screenGeometry), x_(server_.name()) {}

    std::string displayEntry() const { return server_.environmentEntry(); } // DISPLAY=...
    XClient &x() { return x_; }
    // The window of process `pid`, within `timeout`; fails naming `program`.
    Window windowOf(pid_t pid, const Program &program, std::chrono::seconds timeout);
    // Resizes the window as a window manager would, unless it already has `size`.
    void resize(Window window, WindowSize size, const Program &program);
    // Moves the pointer over the window to (600, 400), where the swarm centres
    // on the view's axis, so every frame draws the cubes in view. It moves
    // twice, so the program sees motion even where the pointer already was.
    void pointAtSwarmCentre();

private:
    VirtualDisplay server_;
    XClient x_;
};

class Stage {
public:
    // With `lanes` X servers, so that as many runs may go at once.
    explicit Stage(std::size_t lanes);

    std::vector<std::unique_ptr<Lane>> &lanes() { return lanes_; }
    Lane &firstLane() { return *lanes_.front(); }
    const Machine &machine() const { return machine_; }
    // The environment entry that points Mesa at the benchmark's own shader
    // cache, so that every start reads the same cache whatever the user's
    // holds; the first run of each program (under each counter) fills it.
    std::string shaderCacheEntry() const { return "MESA_SHADER_CACHE_DIR=" + shaderCache_.path(); }

private:
    std::vector<std::unique_ptr<Lane>> lanes_;
    Machine machine_;
    TemporaryDirectory shaderCache_{"bench-shaders"};
};

// In place of the shader cache: a cold start, compiling every shader afresh.
constexpr const char *noShaderCache = "MESA_SHADER_CACHE_DISABLE=true";
