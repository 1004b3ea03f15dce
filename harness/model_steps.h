// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// Whether frames a program drew follow its own model, one motion step a
// frame, bit for bit: the desktop program's frames as the placement recorder
// logs them, and the page's as the browser tests record them.
#pragma once

#include <string>
#include <vector>

#include "placement_log.h"

struct SwarmState;

// The placements the renderer draws for `state`: each member's x and y.
Placements placementsOf(const SwarmState &state);
// Empty if `frames` (at least two) each lie one motion step on from the one
// before, the first being a state the model reaches from its state at load
// with the target at pointer pixel (0, 0); otherwise where they part. It
// steps the program's one swarm record.
std::string howFramesPartFromTheModel(const std::vector<Placements> &frames);
