// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
#include "running_swarm.h"

#include <X11/keysym.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>

#include "expected.h"
#include "polling.h"
#include "swarm_picture.h"
#include "time_bounds.h"
#include "x_display.h"

namespace {

// `command` (wine, or its server) as the tests run wine: through
// tests/windows/run-in-wine-prefix, which sets wine's settings and its prefix, the
// one the build made for the tests, and then becomes `command`, keeping its
// process id.
std::vector<std::string> inWinePrefix(const std::vector<std::string> &command) {
    // The first element is the name the runner is started under, so {"wine", "--version"} becomes
    // {"run-in-wine-prefix", WINE_PREFIX, "wine", "--version"}.
    std::vector<std::string> whole = {"run-in-wine-prefix", WINE_PREFIX};
    whole.insert(whole.end(), command.begin(), command.end());
    return whole;
}

} // namespace

const SwarmExecutable &testedSwarm() {
    static const SwarmExecutable tested{CUBESWARM_EXECUTABLE, CUBESWARM_EXECUTABLE_FOR_WINDOWS};
    return tested;
}

// Wine's drive Z: stands for the host's root directory by default, so `path` must be absolute:
// "/tmp/a.exe" becomes "Z:\tmp\a.exe".
std::string windowsPathOf(const std::string &path) {
    std::string windows = "Z:" + path;
    std::replace(windows.begin(), windows.end(), '/', '\\');
    return windows;
}

// Copies the tested program, under its own file name, into `folder` inside the scratch directory.
// The folder's name is taken as UTF-8 and the path is handed back as UTF-8, so names beyond ASCII
// keep their bytes. Only one level is created: `folder` must not name nested directories.
CopiedSwarm::CopiedSwarm(const std::string &folder) : scratch_("windows-path") {
    const std::filesystem::path into = std::filesystem::u8path(scratch_.path() + "/" + folder);
    std::filesystem::create_directory(into);
    const std::filesystem::path program =
        into / std::filesystem::path(testedSwarm().path).filename();
    std::filesystem::copy_file(testedSwarm().path, program);
    executable_ = {program.u8string(), testedSwarm().forWindows};
}

// Keeps what comes before the first space or newline, so "wine-8.0 (Debian)" gives "wine-8.0", the
// form expectedWindowsClientOrigins uses. Without either character the whole output is returned,
// and no output gives an empty string, which matches no entry there.
std::string wineRelease() {
    ChildProcess wine(WINE_RUNNER, inWinePrefix({"wine", "--version"}));
    wine.waitForExit(setUpLimit());
    const std::string version = wine.standardOutput();
    return version.substr(0, version.find_first_of(" \n"));
}

// A native program's window is expected at the screen's origin. Under wine the place depends on
// the release, and an unlisted one gives nullopt rather than a guess; a new release needs its own
// entry in expectedWindowsClientOrigins.
std::optional<WindowGeometry> expectedWindowGeometry() {
    if (!testedSwarm().forWindows) {
        return WindowGeometry{0, 0, expectedWindowWidth, expectedWindowHeight};
    }
    const std::string wine = wineRelease();
    for (const WindowsClientOrigin &known : expectedWindowsClientOrigins) {
        if (known.wine == wine) {
            return WindowGeometry{known.x, known.y, expectedWindowWidth, expectedWindowHeight};
        }
    }
    return std::nullopt;
}

std::unique_ptr<ChildProcess> startSwarm(const XDisplay &display,
                                         const std::vector<std::string> &args,
                                         const std::vector<std::string> &environment,
                                         const SwarmExecutable &executable) {
    std::vector<std::string> entries = environment;
    entries.push_back(display.environmentEntry());
    if (!executable.forWindows) {
        return std::make_unique<ChildProcess>(executable.path, args, entries);
    }
    // Programs in one wine prefix share one Windows desktop, and with it the
    // keyboard's focus: a program still ending in it from an earlier test
    // would take the keys meant for this one.
    ChildProcess(WINE_RUNNER, inWinePrefix({"wineserver", "--wait"})).waitForExit(setUpLimit());
    // args[0] is the name a native program is started under; wine is given the path in its place,
    // so only the rest is passed on. The empty case is kept apart because begin() + 1 would lie
    // past the end. `environment` goes on without the display's entry, which startUnderWine adds
    // itself.
    return startUnderWine(
        display, executable.path,
        args.empty() ? args : std::vector<std::string>(args.begin() + 1, args.end()), environment);
}

// Unlike startSwarm, takes `args` without a leading program name and does not wait for earlier
// programs in the prefix to end.
std::unique_ptr<ChildProcess> startUnderWine(const XDisplay &display, const std::string &path,
                                             const std::vector<std::string> &args,
                                             const std::vector<std::string> &environment) {
    std::vector<std::string> entries = environment;
    entries.push_back(display.environmentEntry());
    std::vector<std::string> command = {"wine", path};
    command.insert(command.end(), args.begin(), args.end());
    return std::make_unique<ChildProcess>(WINE_RUNNER, inWinePrefix(command), entries);
}

// The search for the window uses both the process id and the X connection, so process_ and x_ must
// be declared before window_: members are initialised in the order of declaration. Whether a
// window was found is not checked here; noWindowReport words the failure.
RunningSwarm::RunningSwarm(const XDisplay &display, const std::vector<std::string> &args,
                           const std::vector<std::string> &environment,
                           const SwarmExecutable &executable)
    : process_(startSwarm(display, args, environment, executable)), x_(display.name()),
      window_(x_.waitForWindow(process_->pid(), setUpLimit(), executable.forWindows)) {}

std::string RunningSwarm::noWindowReport() {
    std::string report = "no window of the program was found " + withinSetUpLimit() + "; it ";
    if (process_->running()) {
        report += x_.hasAnyWindowOf(process_->pid()) ? "is still running, with an unmapped window"
                                                     : "is still running, with no window at all";
    } else {
        // The wait of zero length is dereferenced unchecked, which relies on running() having just
        // said that the process ended.
        report += "has ended with " + describeStatus(*process_->waitForExit({}));
    }
    return report + "; it printed \"" + process_->standardOutput() + "\" and on standard error \"" +
           process_->standardError() + "\"";
}

// Turns a window pixel into a screen position and moves the pointer there until the program's own
// screen reports it: with the window at (4, 23), pixel (100, 50) is screen position (104, 73). The
// move goes through `seat`, but the check goes through x_, so the two may be different
// connections. Returns an empty string on success, otherwise where the pointer was last seen.
std::string RunningSwarm::pointAt(int pointerX, int pointerY, XClient &seat) {
    int x = 0;
    int y = 0;
    int atX = 0;
    int atY = 0;
    // Reads x and y by reference, so each attempt below must set them before it polls.
    const auto reached = [&] {
        Window root = None;
        Window child = None;
        int windowX = 0;
        int windowY = 0;
        unsigned buttons = 0;
        XQueryPointer(x_.connection(), window_, &root, &child, &atX, &atY, &windowX, &windowY,
                      &buttons);
        return atX == x && atY == y;
    };
    const bool there = waitUntil(
        [&] {
            // The geometry is read anew for every attempt, so a window that moves meanwhile is
            // still hit. If the pointer has not arrived within the inner wait, the move is sent
            // again.
            const WindowGeometry geometry = x_.geometry(window_);
            x = geometry.x + pointerX;
            y = geometry.y + pointerY;
            seat.movePointer(x, y);
            seat.sync();
            return waitUntil(reached, lengthened(std::chrono::milliseconds(500)));
        },
        setUpLimit());
    return there ? ""
                 : "the pointer sent to window pixel (" + std::to_string(pointerX) + ", " +
                       std::to_string(pointerY) + ") reached the program's screen at (" +
                       std::to_string(atX) + ", " + std::to_string(atY) + "), not (" +
                       std::to_string(x) + ", " + std::to_string(y) + ")";
}

// Takes a fresh capture for every asking; one that satisfies `holds` is enough. The timeout is
// lengthened here, so callers pass the plain one.
bool RunningSwarm::eventually(const std::function<bool(const Capture &)> &holds,
                              std::chrono::milliseconds timeout) {
    return waitUntil([&] { return holds(x_.capture(window_)); }, lengthened(timeout));
}

// The reference capture must come first: a single later one that differs from it gives true.
bool RunningSwarm::keepsChanging() {
    const Capture now = x_.capture(window_);
    return eventually([&](const Capture &later) { return !(later == now); });
}

// Passes on the capture's own size, not the expected window size, so a resized window is judged by
// the size it has.
bool RunningSwarm::gatheredIn(const Capture &capture, int pointerX, int pointerY) const {
    return gatheringIn(capture, pointerX, pointerY, capture.width, capture.height).gathered;
}

bool RunningSwarm::gathersAround(int pointerX, int pointerY, std::chrono::milliseconds timeout) {
    return eventually(
        [&](const Capture &capture) { return gatheredIn(capture, pointerX, pointerY); }, timeout);
}

// The first capture that is not gathered ends this with false. Unlike the timeout of
// gathersAround, `span` is not lengthened; holdsThroughout's minimum of five askings covers a slow
// machine.
bool RunningSwarm::staysAround(int pointerX, int pointerY, std::chrono::milliseconds span) {
    // Captured back to back, with no pause between them.
    return holdsThroughout([&] { return gatheredIn(x_.capture(window_), pointerX, pointerY); },
                           span, std::chrono::milliseconds(0));
}

std::string RunningSwarm::endsWithStatus(int status) {
    const auto bound = lengthened(std::chrono::seconds(10));
    const auto ended = process_->waitForExit(bound);
    if (!ended) {
        return "still running " + spanInWords(bound) + " later";
    }
    // WIFEXITED is needed as well: a process killed by SIGTERM has the wait status 15, from which
    // WEXITSTATUS alone would read 0, a normal end.
    return WIFEXITED(*ended) && WEXITSTATUS(*ended) == status
               ? ""
               : "it ended with " + describeStatus(*ended);
}

// Covers both output streams, but only up to now: ask once the process has ended, or later output
// is missed.
std::string RunningSwarm::printedNothing() {
    const std::string printed = process_->standardOutput() + process_->standardError();
    return printed.empty() ? "" : "it printed \"" + printed + "\"";
}

std::string RunningSwarm::quitWithEscape() {
    // Without this check a program that had ended by itself with status 0 would pass for one that
    // Escape ended.
    if (!process_->running()) {
        return "it had already ended: " + describeStatus(*process_->waitForExit({}));
    }
    // With no window manager to set the focus, keys can go to the window under the pointer, so the
    // pointer is put in the window's middle before the key is sent.
    const WindowGeometry geometry = x_.geometry(window_);
    pointAt(geometry.width / 2, geometry.height / 2);
    x_.tapKey(XK_Escape);
    // The end is awaited before the output is read, so anything printed while quitting counts too.
    // A wrong ending is reported in preference to the output.
    const std::string ended = endsWithStatus(0);
    return ended.empty() ? printedNothing() : ended + " after Escape";
}
