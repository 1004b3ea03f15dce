// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The benchmark's side of the swap record: a zeroed record in a file of its
// own, mapped here and, through the preloaded swap counter, in the program
// under benchmark.
#pragma once

#include <cstdint>
#include <string>

#include "harness/temporary_file.h"

struct SwapRecord;

class SharedSwapRecord {
public:
    SharedSwapRecord();
    ~SharedSwapRecord();
    SharedSwapRecord(const SharedSwapRecord &) = delete;
    SharedSwapRecord &operator=(const SharedSwapRecord &) = delete;

    // Before the program starts: hold its first swap, and end it as swap `frames` returns.
    void holdFirstSwapAndEndAfter(std::uint64_t frames);
    // Lets the held first swap return.
    void release();

    // The environment entry that names this record to the swap counter.
    std::string environmentEntry() const;
    std::uint64_t swaps() const;
    bool holding() const;
    std::uint64_t firstSwapNanoseconds() const;

private:
    TemporaryFile file_{"bench-swaps"};
    SwapRecord *record_ = nullptr;
};
