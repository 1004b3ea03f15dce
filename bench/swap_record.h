// What the swap counter publishes, in a file both it and the benchmark map.
#pragma once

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
