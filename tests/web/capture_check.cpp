// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// Where a screenshot of the page's canvas shows the swarm, judged as the
// desktop program's captures are (harness/swarm_picture.h): the canvas's
// frame is drawn at the window's expected size and shown at the
// screenshot's own.
//
// usage: capture_check <pointerX> <pointerY> < screenshot.png
// Prints one line of JSON: {"gathered": whether the swarm has gathered about
// the target of a pointer at canvas pixel (pointerX, pointerY), "cubePixels",
// "strays": the pixels not the background, and of those the pixels beyond
// the swarm's reach of that target}. Exits 2 on a picture it cannot read.
#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <vector>

#include "harness/capture.h"
#include "harness/expected.h"
#include "harness/swarm_picture.h"

int main(int argc, char **argv) {
    if (argc != 3) {
        std::cerr << "usage: capture_check <pointerX> <pointerY> < screenshot.png\n";
        return 2;
    }
    std::cin >> std::noskipws;
    const std::vector<char> png{std::istream_iterator<char>(std::cin),
                                std::istream_iterator<char>()};
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, png.data(), png.size()) == 0) {
        std::cerr << "capture_check: " << image.message << "\n";
        return 2;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) {
        std::cerr << "capture_check: " << image.message << "\n";
        return 2;
    }
    Capture capture;
    capture.width = static_cast<int>(image.width);
    capture.height = static_cast<int>(image.height);
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
        capture.pixels.push_back(std::uint32_t{rgb[i]} << 16 | std::uint32_t{rgb[i + 1]} << 8 |
                                 rgb[i + 2]);
    }
    const Gathering gathering = gatheringIn(capture, std::atoi(argv[1]), std::atoi(argv[2]),
                                            expectedWindowWidth, expectedWindowHeight);
    std::cout << "{\"gathered\": " << (gathering.gathered ? "true" : "false")
              << ", \"cubePixels\": " << gathering.coverage.cubePixels
              << ", \"strays\": " << gathering.coverage.strays << "}\n";
    return 0;
}
