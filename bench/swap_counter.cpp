// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// Preloaded into a program under benchmark: at each buffer swap (swap_hook.h)
// it counts the presented frame, timing the first into the shared record. Asked to by the
// record, it holds the first swap until the benchmark lets it go (so the
// benchmark can read counters and resize the window between known frames), and
// ends the process as a given swap returns, so a run is exactly that many
// frames long. It also fixes the calendar time the program reads, so each run
// draws the same cubes. It prints nothing and changes nothing else the
// program does.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <linux/futex.h>
#include <sys/mman.h>
#include <sys/syscall.h> // IWYU pragma: keep (SYS_futex)
#include <unistd.h>

#include "harness/swap_hook.h"
#include "swap_record.h"

namespace {

SwapRecord *mapRecord() {
    const char *path = std::getenv(swapRecordVariable);
    if (path == nullptr) {
        return nullptr;
    }
    const int fd = open(path, O_RDWR);
    if (fd < 0) {
        return nullptr;
    }
    void *mapped = mmap(nullptr, sizeof(SwapRecord), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    return mapped == MAP_FAILED ? nullptr : static_cast<SwapRecord *>(mapped);
}

// Sleeps in the kernel, not spinning, so a held program retires no instructions
// while it waits.
void waitForRelease(SwapRecord &record) {
    record.holding.store(1, std::memory_order_release);
    while (record.released.load(std::memory_order_acquire) == 0) {
        syscall(SYS_futex, &record.released, FUTEX_WAIT, 0, nullptr, nullptr, 0);
    }
    record.holding.store(0, std::memory_order_relaxed);
}

} // namespace

void atSwap(SwapBuffers present, Display *display, GLXDrawable drawable) {
    static SwapRecord *const record = mapRecord();
    present(display, drawable);
    if (record == nullptr) {
        return;
    }
    const std::uint64_t swaps = record->swaps.load(std::memory_order_relaxed) + 1;
    if (swaps == 1) {
        record->firstSwapNanoseconds.store(monotonicNanoseconds(), std::memory_order_relaxed);
    }
    record->swaps.store(swaps, std::memory_order_release);
    if (swaps == 1 && record->holdFirstSwap != 0) {
        waitForRelease(*record);
    }
    if (swaps == record->lastSwap) {
        _exit(0);
    }
}

extern "C" std::time_t time(std::time_t *seconds) {
    const auto fixed = static_cast<std::time_t>(benchmarkCalendarSeconds);
    if (seconds != nullptr) {
        *seconds = fixed;
    }
    return fixed;
}
