// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The placement recorder (placement_recorder.cpp), preloaded into the real
// program, and its log: what the recorder writes and how the tests read it.
#pragma once

#include <string>
#include <vector>

#include "temporary_file.h"

// Names the file the recorder appends its log to.
constexpr const char *placementLogVariable = "CUBESWARM_PLACEMENT_LOG";
// Each glTranslatef adds its x and y, exact; each buffer swap ends the line.
constexpr const char *placementFormat = "%a %a ";

// The placements of one frame: the x and y of each glTranslatef, in order.
using Placements = std::vector<float>;

class PlacementLog {
public:
    PlacementLog() = default;

    // The entries that preload the recorder into a program and name this log.
    std::vector<std::string> environment() const;
    // The frames recorded so far, complete lines only.
    std::vector<Placements> frames() const;

private:
    TemporaryFile file_{"placements"};
};
