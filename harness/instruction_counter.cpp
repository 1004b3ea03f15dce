// SPDX-FileCopyrightText: 2026 The swarm developers
// SPDX-License-Identifier: MIT
#include "instruction_counter.h"

#include <linux/perf_event.h>
#include <sys/syscall.h> // IWYU pragma: keep (SYS_perf_event_open)
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace {

std::string paranoidLevel() {
    std::ifstream file("/proc/sys/kernel/perf_event_paranoid");
    std::string level;
    return file >> level ? level : "unknown";
}

} // namespace

InstructionCounter::InstructionCounter(pid_t pid) {
    perf_event_attr attributes{};
    attributes.size = sizeof attributes;
    attributes.type = PERF_TYPE_HARDWARE;
    attributes.config = PERF_COUNT_HW_INSTRUCTIONS;
    // User space only: the kernel's share is not deterministic, and counting it
    // needs more privilege than perf_event_paranoid 2 allows.
    attributes.exclude_kernel = 1;
    attributes.exclude_hv = 1;
    attributes.inherit = 1; // threads and children started from now on
    attributes.disabled = pid != 0;
    attributes.enable_on_exec = pid != 0;
    fd_ = static_cast<int>(syscall(SYS_perf_event_open, &attributes, pid, -1, -1, 0));
    if (fd_ < 0) {
        error_ = std::string("perf_event_open: ") + std::strerror(errno) +
                 " (perf_event_paranoid is " + paranoidLevel() + ")";
    }
}

InstructionCounter::~InstructionCounter() {
    if (fd_ >= 0) {
        close(fd_);
    }
}

std::uint64_t InstructionCounter::read() const {
    std::uint64_t count = 0;
    if (fd_ < 0 || ::read(fd_, &count, sizeof count) != static_cast<ssize_t>(sizeof count)) {
        return 0;
    }
    return count;
}
