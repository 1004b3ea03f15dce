// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// Checks frames a page drew against the program's own model, as the desktop
// program's frames are checked (harness/model_steps.h): every frame must be
// exactly one motion step on from the one before, bit for bit, with the
// target at pixel (0, 0).
//
// usage: frame_steps_check <frames>
// <frames> is JSON: an array with, for each frame, the array of each
// member's drawn x and y translation in turn, single-precision values as
// numbers. Exits 0 if they follow the model; otherwise prints where they
// part and exits 1; 2 if it cannot read them.
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "harness/model_steps.h"

int main(int argc, char **argv) {
    if (argc != 2) {
        std::cerr << "usage: frame_steps_check <frames>\n";
        return 2;
    }
    std::ifstream file(argv[1]);
    std::vector<Placements> frames;
    try {
        frames = nlohmann::json::parse(file).get<std::vector<Placements>>();
    } catch (const nlohmann::json::exception &error) {
        std::cerr << "frame_steps_check: " << argv[1] << ": " << error.what() << "\n";
        return 2;
    }
    const std::string parting = howFramesPartFromTheModel(frames);
    if (!parting.empty()) {
        std::cout << parting << "\n";
        return 1;
    }
    std::cout << frames.size() << " frames, each one step on from the one before\n";
    return 0;
}
