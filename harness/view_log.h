// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The view probe (view_probe.cpp), preloaded into the real program, and its
// log: what the probe writes and how the tests read it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "temporary_file.h"

// Names the file the probe appends its log to.
constexpr const char *viewLogVariable = "CUBESWARM_VIEW_LOG";
// One line a frame: the viewport's width and height and the projection's
// first two diagonal elements, exact.
constexpr const char *viewLineFormat = "%d %d %a %a\n";

// The view of one frame.
struct FrameView {
    int width = 0;
    int height = 0;
    float xScale = 0; // cot(fovy / 2) / aspect, for a perspective projection
    float yScale = 0; // cot(fovy / 2)
};

class ViewLog {
public:
    ViewLog() = default;

    // The entries that preload the probe into a program and name this log.
    std::vector<std::string> environment() const;
    // The view of the last frame recorded, if any.
    std::optional<FrameView> lastFrame() const;

private:
    TemporaryFile file_{"view"};
};
