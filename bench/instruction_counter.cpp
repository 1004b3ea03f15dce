// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
#include "instruction_counter.h"

#include <linux/perf_event.h>
#include <sys/syscall.h> // IWYU pragma: keep (SYS_perf_event_open)
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace {

struct Event {
    std::uint32_t type;
    std::uint64_t config;
};
constexpr Event instructions = {PERF_TYPE_HARDWARE, PERF_COUNT_HW_INSTRUCTIONS};
constexpr Event taskClock = {PERF_TYPE_SOFTWARE, PERF_COUNT_SW_TASK_CLOCK};

// User space only: the kernel's share is not deterministic, and counting it
// needs more privilege than perf_event_paranoid 2 allows.
perf_event_attr userSpaceCount(Event event, pid_t pid) {
    perf_event_attr attributes{};
    attributes.size = sizeof attributes;
    attributes.type = event.type;
    attributes.config = event.config;
    attributes.exclude_kernel = 1;
    attributes.exclude_hv = 1;
    attributes.inherit = 1; // threads and children started from now on
    attributes.disabled = pid != 0;
    attributes.enable_on_exec = pid != 0;
    return attributes;
}

int openEvent(const perf_event_attr &attributes, pid_t pid) {
    return static_cast<int>(
        syscall(SYS_perf_event_open, &attributes, pid, -1, -1, PERF_FLAG_FD_CLOEXEC));
}

std::string paranoidLevel() {
    std::ifstream file("/proc/sys/kernel/perf_event_paranoid");
    std::string level;
    return file >> level ? level : "unknown";
}

// Why the hardware event would not open, given the errno it gave.
std::string refusal(int error, pid_t pid) {
    std::string call = std::string("perf_event_open: ") + std::strerror(error);
    if (error == ENOENT || error == EOPNOTSUPP || error == ENODEV) {
        // The kernel knows no such hardware event. If a software event opens,
        // the machine has no counter to give (a virtual machine without a PMU).
        const int software = openEvent(userSpaceCount(taskClock, 0), 0);
        if (software >= 0) {
            close(software);
            return "this machine has no hardware instruction counter (" + call +
                   " for the hardware event, while a software event opens)";
        }
        return call + " for the hardware event";
    }
    if ((error == EACCES || error == EPERM) && geteuid() != 0) {
        return call + ": perf_event_paranoid is " + paranoidLevel() +
               ", too high for a user other than root to count " +
               (pid == 0 ? "its own" : "its programs'") + " instructions (2 or below allows it)";
    }
    return call;
}

} // namespace

InstructionCounter::InstructionCounter(pid_t pid) {
    fd_ = openEvent(userSpaceCount(instructions, pid), pid);
    if (fd_ < 0) {
        error_ = refusal(errno, pid);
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
