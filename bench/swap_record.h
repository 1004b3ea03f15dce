// SPDX-FileCopyrightText: 2026 The swarm developers
// SPDX-License-Identifier: MIT
// What the swap counter publishes, in a file both it and the benchmark map.
#pragma once

#include <time.h>

#include <atomic>
#include <cstdint>

// Names the file the preloaded counter maps; the benchmark creates it.
constexpr const char *swapRecordVariable = "SWARM_SWAP_RECORD";

struct SwapRecord {
    std::atomic<std::uint64_t> firstSwapNanoseconds; // CLOCK_MONOTONIC, set before swaps is 1
    std::atomic<std::uint64_t> swaps;                // buffer swaps returned so far
};
static_assert(std::atomic<std::uint64_t>::is_always_lock_free,
              "the record is shared between processes");

// The clock of firstSwapNanoseconds, read alike in both processes.
inline std::uint64_t monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000000000u +
           static_cast<std::uint64_t>(now.tv_nsec);
}
