// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// Where each cube's faces show in the lighting scene's frame, worked out from
// the view (harness/view.h) and the drawn state: each member's cube turned
// about x, then y, then z by its tilts at its placement, and seen from the eye.
#pragma once

#include <nlohmann/json_fwd.hpp>

// The faces of the frame drawScene drew that face the eye and that no other
// member's cube may cover, in member order and then +x, -x, +y, -y, +z, -z:
// [{"member": 0, "face": "+x", "centre": {"x": ..., "y": ...},
//   "corners": [{"x": ..., "y": ...}, ... four]}, ...], each point in pixels
// of the frame from its top-left corner.
nlohmann::json visibleFaces();
