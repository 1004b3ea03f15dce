// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
#include "shared_swap_record.h"

#include <atomic>
#include <fcntl.h>
#include <linux/futex.h>
#include <sys/mman.h>
#include <sys/syscall.h> // IWYU pragma: keep (SYS_futex)
#include <unistd.h>

#include "bench/swap_record.h"
#include "failure.h"

// Shares one SwapRecord between the benchmark and the program it measures, by mapping a temporary
// file into memory. The constructor sizes and maps the file, and environmentEntry() passes its
// path on to the program. The hold and the last frame are set before the start; then holding() and
// swaps() are polled, and release() frees the held swap.
SharedSwapRecord::SharedSwapRecord() {
    const int fd = open(file_.path().c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0 || ftruncate(fd, sizeof(SwapRecord)) != 0) {
        fail("cannot size the swap record " + file_.path());
    }
    void *mapped = mmap(nullptr, sizeof(SwapRecord), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    if (mapped == MAP_FAILED) {
        fail("cannot map the swap record");
    }
    record_ = static_cast<SwapRecord *>(mapped);
}

SharedSwapRecord::~SharedSwapRecord() { munmap(record_, sizeof(SwapRecord)); }

void SharedSwapRecord::holdFirstSwapAndEndAfter(std::uint64_t frames) {
    record_->holdFirstSwap = 1;
    record_->lastSwap = frames;
}

// The flag is stored before the wake, so a woken waiter finds it set. The futex is not a private
// one, because the waiter is in another process.
void SharedSwapRecord::release() {
    record_->released.store(1, std::memory_order_release);
    syscall(SYS_futex, &record_->released, FUTEX_WAKE, 1, nullptr, nullptr, 0);
}

std::string SharedSwapRecord::environmentEntry() const {
    return std::string(swapRecordVariable) + "=" + file_.path();
}

std::uint64_t SharedSwapRecord::swaps() const {
    return record_->swaps.load(std::memory_order_acquire);
}

bool SharedSwapRecord::holding() const {
    return record_->holding.load(std::memory_order_acquire) != 0;
}

std::uint64_t SharedSwapRecord::firstSwapNanoseconds() const {
    return record_->firstSwapNanoseconds.load(std::memory_order_relaxed);
}
