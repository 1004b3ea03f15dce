// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The real swarm program on a private X display, found by the window it makes
// and watched through captures of it: what every test and benchmark that runs
// the program needs.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"
#include "temporary_file.h"
#include "x_client.h"

class XDisplay;

// A cubeswarm executable, and whether it is a Windows program, which runs
// under wine.
struct SwarmExecutable {
    std::string path;
    bool forWindows = false;
};

// The cubeswarm the program tests run: this build's, or the one built for
// another system or processor that the build was configured to test
// (CUBESWARM_FOREIGN_PROGRAM).
const SwarmExecutable &testedSwarm();

// Starts `executable` with the argument vector `args` on `display`, with the
// "NAME=value" entries of `environment` added, and returns at once: for the
// tests that end the server under the program, or that give it no display it
// can use. A Windows program gets no args[0]: Windows names it itself, by the
// path wine gives it (windowsPathOf).
std::unique_ptr<ChildProcess> startSwarm(const XDisplay &display,
                                         const std::vector<std::string> &args = {"cubeswarm"},
                                         const std::vector<std::string> &environment = {},
                                         const SwarmExecutable &executable = testedSwarm());
// Starts the Windows program at `path` with the arguments `args` under wine,
// in the wine prefix where the tested Windows program runs, and so on the
// Windows desktop it shows its windows on, beside whatever runs there now,
// on `display`, with the "NAME=value" entries of `environment` added; returns
// at once.
std::unique_ptr<ChildProcess> startUnderWine(const XDisplay &display, const std::string &path,
                                             const std::vector<std::string> &args = {},
                                             const std::vector<std::string> &environment = {});
// The path by which a Windows program under wine knows the file at the
// absolute `path`: on wine's drive Z:, which is the root of the file system.
std::string windowsPathOf(const std::string &path);
// The release of the wine that runs a Windows program, as its first word of
// `wine --version` names it, such as "wine-8.0".
std::string wineRelease();
// Where the tested program's window opens with no window manager, at its
// expected size: at the screen's top-left corner, or, for a Windows program,
// where this wine release's frame puts its client area
// (expectedWindowsClientOrigins); none under a wine release not known.
std::optional<WindowGeometry> expectedWindowGeometry();

// A folder name with letters from outside every ANSI code page but one:
// Polish, and Japanese.
constexpr const char *unicodeFolder = "Łukasz 東京";
// The tested program, copied into a folder `folder` of its own, from which
// it is started: Windows names a program by its path.
class CopiedSwarm {
public:
    explicit CopiedSwarm(const std::string &folder);
    const SwarmExecutable &executable() const { return executable_; }

private:
    TemporaryDirectory scratch_;
    SwarmExecutable executable_;
};

class RunningSwarm {
public:
    // Starts the program as startSwarm does, and waits up to the set-up limit
    // for its window through a connection of its own.
    explicit RunningSwarm(const XDisplay &display,
                          const std::vector<std::string> &args = {"cubeswarm"},
                          const std::vector<std::string> &environment = {},
                          const SwarmExecutable &executable = testedSwarm());

    ChildProcess &process() { return *process_; }
    XClient &x() { return x_; }               // the connection the window was found through
    Window window() const { return window_; } // None if it never appeared
    // Why no window was found, for a test's failure: whether the program is
    // still running, whether it made a window that was never mapped, and
    // what it printed.
    std::string noWindowReport();

    // Moves the pointer to pixel (pointerX, pointerY) of the window, wherever
    // its desktop has put it, sending the move through `seat` (the program's
    // own server unless given), until that server has the pointer there:
    // empty once it has, otherwise where it is instead. A compositor passes
    // the pointer on in its own time, and may still be placing the window
    // after it first shows.
    std::string pointAt(int pointerX, int pointerY, XClient &seat);
    std::string pointAt(int pointerX, int pointerY) { return pointAt(pointerX, pointerY, x_); }
    // True once a capture of the window satisfies `holds`, within `timeout`
    // lengthened as the set-up limit is.
    bool eventually(const std::function<bool(const Capture &)> &holds,
                    std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // True once the picture differs from the one it shows now, within 10 s
    // lengthened as the set-up limit is.
    bool keepsChanging();
    // True once the swarm has gathered about the target of a pointer at window
    // pixel (pointerX, pointerY).
    bool gathersAround(int pointerX, int pointerY,
                       std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // True if every capture over `span` shows the swarm gathered about that target.
    bool staysAround(int pointerX, int pointerY, std::chrono::milliseconds span);
    // Empty if the program ends within 10 s (lengthened as the set-up limit
    // is) with exit status `status`; otherwise what it did instead.
    std::string endsWithStatus(int status);
    // Empty if the program has printed nothing, on either output; otherwise
    // what it printed.
    std::string printedNothing();
    // Points into the window, so that it has the keyboard without a window
    // manager, and presses Escape: empty if the program then ends with status
    // 0, having printed nothing; otherwise what went wrong.
    std::string quitWithEscape();

private:
    bool gatheredIn(const Capture &capture, int pointerX, int pointerY) const;

    std::unique_ptr<ChildProcess> process_;
    XClient x_;
    Window window_;
};
