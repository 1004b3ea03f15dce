// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// Checks frames a page drew against the program's own model: every frame must
// be exactly one motion step on from the one before, bit for bit, with the
// target at pixel (0, 0).
//
// usage: frame_steps_check <frames>
// <frames> holds one line per frame: the float32 bit patterns, in hex, of
// each member's drawn x and y translation, member by member.
// Exits 0 if they follow the model; otherwise prints where they part and
// exits 1.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "swarm/swarm.h"

namespace {

using Placements = std::vector<std::uint32_t>;

std::uint32_t bitsOf(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// What the renderer places for the swarm record as it stands.
Placements placementsOf(const SwarmState &state) {
    Placements placements;
    for (int i = 0; i < SWARM_SIZE; ++i) {
        placements.push_back(bitsOf(state.memberX[i] - 60.0f));
        placements.push_back(bitsOf(40.0f - state.memberY[i]));
    }
    return placements;
}

std::vector<Placements> readFrames(const char *path) {
    std::ifstream file(path);
    std::vector<Placements> frames;
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream words(line);
        Placements frame;
        std::uint32_t bits = 0;
        while (words >> std::hex >> bits) {
            frame.push_back(bits);
        }
        frames.push_back(frame);
    }
    return frames;
}

std::string shown(const Placements &placements) {
    std::ostringstream text;
    for (size_t i = 0; i + 1 < placements.size(); i += 2) {
        float x = 0;
        float y = 0;
        std::memcpy(&x, &placements[i], sizeof x);
        std::memcpy(&y, &placements[i + 1], sizeof y);
        text << " (" << x << ", " << y << ")";
    }
    return text.str();
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::cerr << "usage: frame_steps_check <frames>\n";
        return 2;
    }
    const std::vector<Placements> frames = readFrames(argv[1]);
    if (frames.size() < 2) {
        std::cout << "only " << frames.size() << " frames to check\n";
        return 1;
    }
    // The model from its state at load, stepped until it reaches the first
    // frame: the page may take steps before its first recorded frame.
    constexpr int mostStepsBeforeTheFirstFrame = 100000;
    swarm = SwarmState{};
    int stepsBefore = 0;
    while (placementsOf(swarm) != frames[0] && stepsBefore < mostStepsBeforeTheFirstFrame) {
        advanceSwarm();
        ++stepsBefore;
    }
    if (placementsOf(swarm) != frames[0]) {
        std::cout << "the first frame is no state the model reaches from its state at load with "
                     "the target at (0, 0) within "
                  << mostStepsBeforeTheFirstFrame << " steps:" << shown(frames[0]) << "\n";
        return 1;
    }
    for (size_t frame = 1; frame < frames.size(); ++frame) {
        advanceSwarm();
        if (frames[frame] != placementsOf(swarm)) {
            std::cout << "frame " << frame << " is not one step on from frame " << frame - 1
                      << " (the first frame came after " << stepsBefore
                      << " steps):\n  drawn:   " << shown(frames[frame])
                      << "\n  one step:" << shown(placementsOf(swarm)) << "\n";
            return 1;
        }
    }
    std::cout << frames.size() << " frames, each one step on from the one before (the first after "
              << stepsBefore << " steps)\n";
    return 0;
}
