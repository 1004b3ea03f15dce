// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// What the swap counter publishes, in a file both it and the benchmark map,
// and what the benchmark asks of it there before the program starts.
#pragma once

#include <time.h>

#include <atomic>
#include <cstdint>

// The calendar time a program under benchmark reads, in seconds: the same at
// every start, so every run seeds the same tilts and draws the same cubes.
constexpr std::int64_t benchmarkCalendarSeconds = 1767225600; // 2026-01-01 00:00 UTC

// Names the file the preloaded counter maps; the benchmark creates it.
constexpr const char *swapRecordVariable = "CUBESWARM_SWAP_RECORD";

struct SwapRecord {
    // Set by the benchmark before the program starts.
    std::uint64_t lastSwap;      // the process ends (status 0) as this swap returns; 0: never
    std::uint32_t holdFirstSwap; // 1: the first swap waits to return until `released`
    // Set by the program.
    std::atomic<std::uint64_t> firstSwapNanoseconds; // CLOCK_MONOTONIC, set before swaps is 1
    std::atomic<std::uint64_t> swaps;                // buffer swaps returned so far
    std::atomic<std::uint32_t> holding;              // 1 while the first swap waits
    // Set by the benchmark to let a held first swap return; a futex word.
    std::atomic<std::uint32_t> released;
};
static_assert(std::atomic<std::uint64_t>::is_always_lock_free &&
                  std::atomic<std::uint32_t>::is_always_lock_free &&
                  sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t),
              "the record is shared between processes");

// The clock of firstSwapNanoseconds, read alike in both processes.
inline std::uint64_t monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000000000u +
           static_cast<std::uint64_t>(now.tv_nsec);
}
