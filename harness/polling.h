// SPDX-FileCopyrightText: 2026 The swarm developers
// SPDX-License-Identifier: MIT
// Waiting for something another process does: the one polling loop the
// tests and the benchmark share.
#pragma once

#include <chrono>
#include <functional>

// True once `holds` is true, asked at once and then every `interval` until
// `timeout` has passed; false if it never was.
bool waitUntil(const std::function<bool()> &holds, std::chrono::milliseconds timeout,
               std::chrono::milliseconds interval = std::chrono::milliseconds(20));
