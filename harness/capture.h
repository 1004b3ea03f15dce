// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// A picture of what the program shows: its window, read from the X server,
// or the page's canvas, from a browser's screenshot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The pixels, row by row, each 0xRRGGBB.
struct Capture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t at(int x, int y) const {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
    bool operator==(const Capture &other) const {
        return width == other.width && height == other.height && pixels == other.pixels;
    }
};
