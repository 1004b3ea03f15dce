// SPDX-FileCopyrightText: 2026 The swarm developers
// SPDX-License-Identifier: MIT
// Preloaded into a program under benchmark: wraps glXSwapBuffers, counting each
// presented frame and timing the first into the shared record. It prints
// nothing and changes nothing the program does.
#include <GL/glx.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#include "swap_record.h"

namespace {

using SwapBuffers = void (*)(Display *, GLXDrawable);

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

} // namespace

extern "C" void glXSwapBuffers(Display *display, GLXDrawable drawable) {
    static const auto next = reinterpret_cast<SwapBuffers>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    static SwapRecord *const record = mapRecord();
    next(display, drawable);
    if (record == nullptr) {
        return;
    }
    if (record->swaps.load(std::memory_order_relaxed) == 0) {
        record->firstSwapNanoseconds.store(monotonicNanoseconds(), std::memory_order_relaxed);
    }
    record->swaps.fetch_add(1, std::memory_order_release);
}
