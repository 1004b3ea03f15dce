// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
#include "model_steps.h"

#include <sstream>

#include "swarm/swarm.h"
#include "view.h"

namespace {

// GLUT draws only once the window is mapped, and a page once the browser
// draws its first frame; the idle step may run any number of times before.
constexpr int mostStepsBeforeTheFirstFrame = 1000000;

// Takes the values in pairs. Testing i + 1 rather than i leaves out an unpaired last value (with 3
// values only the first pair is shown) and makes an empty frame give an empty string.
std::string shown(const Placements &placements) {
    std::ostringstream text;
    for (size_t i = 0; i + 1 < placements.size(); i += 2) {
        text << " (" << placements[i] << ", " << placements[i + 1] << ")";
    }
    return text.str();
}

} // namespace

// The x, y order, member by member, must stay that of the recorded frames, since the vectors are
// compared whole with ==.
Placements placementsOf(const SwarmState &state) {
    Placements placements;
    for (int i = 0; i < SWARM_SIZE; ++i) {
        const MemberPlacement placement = placementOf(state, i);
        placements.push_back(placement.x);
        placements.push_back(placement.y);
    }
    return placements;
}

std::string howFramesPartFromTheModel(const std::vector<Placements> &frames) {
    if (frames.size() < 2) {
        return "only " + std::to_string(frames.size()) + " frames to compare";
    }
    // Start from the state at load, whatever steps an earlier call left in the shared record.
    swarm = SwarmState{};
    int stepsBefore = 0;
    while (placementsOf(swarm) != frames[0] && stepsBefore < mostStepsBeforeTheFirstFrame) {
        advanceSwarm();
        ++stepsBefore;
    }
    // Asked again because the loop also ends at the step limit, and the last step may just have
    // reached the frame.
    if (placementsOf(swarm) != frames[0]) {
        return "the first frame is no state the model reaches from its state at load within " +
               std::to_string(mostStepsBeforeTheFirstFrame) + " steps:" + shown(frames[0]);
    }
    // On entering each round swarm stands at frame - 1, so a single step must give this frame.
    for (size_t frame = 1; frame < frames.size(); ++frame) {
        advanceSwarm();
        if (frames[frame] != placementsOf(swarm)) {
            return "frame " + std::to_string(frame) + " is not one step on from frame " +
                   std::to_string(frame - 1) + " (the first came after " +
                   std::to_string(stepsBefore) + " steps):\n  drawn:   " + shown(frames[frame]) +
                   "\n  one step:" + shown(placementsOf(swarm));
        }
    }
    return "";
}
