// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The test side of the preloaded probes: where each was built, the entries
// that preload it, and the readers of their logs.
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "child_process.h"
#include "creation_hold.h"
#include "gl_error_log.h"
#include "placement_log.h"
#include "view_log.h"

// Builds the entries that preload each probe into a program and reads back what the logging probes
// wrote. A log object names its own temporary file in environment() and parses that same file
// later, so the object that supplied the entries must also do the reading. The readers take a
// fresh copy of the contents at each call and can be used while the program is still drawing.
std::vector<std::string> GlErrorLog::environment() const {
    return {preloading(GL_ERROR_PROBE), std::string(glErrorLogVariable) + "=" + file_.path()};
}

std::string GlErrorLog::problems() const {
    const std::string log = file_.contents();
    return log == glErrorLogChecking ? "" : "the probe saw no swap, or OpenGL errors: " + log;
}

std::vector<std::string> PlacementLog::environment() const {
    return {preloading(PLACEMENT_RECORDER), std::string(placementLogVariable) + "=" + file_.path()};
}

std::vector<Placements> PlacementLog::frames() const {
    std::vector<Placements> frames;
    std::istringstream lines(file_.contents());
    std::string line;
    // A last line without its newline sets eof and is dropped, so a half-written frame is never
    // returned.
    while (std::getline(lines, line) && !lines.eof()) {
        Placements frame;
        std::istringstream numbers(line);
        std::string number;
        while (numbers >> number) {
            // strtof reads the "%a" form exactly: "0x1.8p+1" becomes 3.
            frame.push_back(std::strtof(number.c_str(), nullptr));
        }
        // A swap with no placements still adds an empty frame, keeping indexes in step with swaps.
        frames.push_back(frame);
    }
    return frames;
}

std::vector<std::string> ViewLog::environment() const {
    return {preloading(VIEW_PROBE), std::string(viewLogVariable) + "=" + file_.path()};
}

std::optional<FrameView> ViewLog::lastFrame() const {
    std::istringstream lines(file_.contents());
    std::optional<FrameView> last;
    std::string line;
    while (std::getline(lines, line) && !lines.eof()) {
        std::istringstream fields(line);
        FrameView view;
        std::string xScale;
        std::string yScale;
        // A line lacking any of the four fields leaves the earlier view in place.
        if (fields >> view.width >> view.height >> xScale >> yScale) {
            view.xScale = std::strtof(xScale.c_str(), nullptr);
            view.yScale = std::strtof(yScale.c_str(), nullptr);
            last = view;
        }
    }
    return last;
}

std::vector<std::string> creationHoldEnvironment() { return {preloading(CREATION_HOLD)}; }

bool isStopped(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string field;
    // The third word is the state letter, provided the command name before it has no spaces.
    for (int i = 0; i < 3 && stat >> field; ++i) {
    }
    // For a process already gone nothing is read, and the answer is false.
    return field == "T";
}
