// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// Waiting for something another process does, or watching that it goes on:
// the one polling loop the tests and the benchmark share.
#pragma once

#include <chrono>
#include <functional>

// True once `holds` is true, asked at once and then every `interval` until
// `timeout` has passed; false if it never was.
bool waitUntil(const std::function<bool()> &holds, std::chrono::milliseconds timeout,
               std::chrono::milliseconds interval = std::chrono::milliseconds(20));
// True if `holds` is true every time it is asked: at once, then every
// `interval` until `span` has passed, and at least five times however slow
// each asking is, so that a loaded machine still sees more than one moment.
bool holdsThroughout(const std::function<bool()> &holds, std::chrono::milliseconds span,
                     std::chrono::milliseconds interval = std::chrono::milliseconds(20));
