// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// What the program must show, as the tests state it: written here once, apart
// from the program's own constants, so that a change to one of those fails a
// test rather than moving the test's expectation with it.
#pragma once

#include <cstdint>

// The window's size when it opens, in pixels, at the screen's top-left corner.
constexpr int expectedWindowWidth = 1280;
constexpr int expectedWindowHeight = 1024;
// The title of a program started without a name.
constexpr const char *expectedFallbackTitle = "cubeswarm";
// The background every frame is cleared to, 0xRRGGBB.
constexpr std::uint32_t expectedBackground = 0x0000FF;
