// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The user-space instructions a process retires, counted by the kernel's
// hardware performance counter over the process and every thread or child it
// starts.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

class InstructionCounter {
public:
    // Opens a counter on process `pid`, which starts counting when that process
    // next calls exec (so open it between fork and exec, as ChildProcess's
    // beforeExec allows); on this process (`pid` 0) it counts from now on. If the
    // kernel refuses, the counter is not open and error() names the cause: no
    // hardware counter on this machine, or the paranoid level that forbids it.
    explicit InstructionCounter(pid_t pid);
    ~InstructionCounter();
    InstructionCounter(const InstructionCounter &) = delete;
    InstructionCounter &operator=(const InstructionCounter &) = delete;

    bool isOpen() const { return fd_ >= 0; }
    const std::string &error() const { return error_; }
    // Instructions counted so far; the final count once the process has ended.
    std::uint64_t read() const;

private:
    int fd_ = -1;
    std::string error_;
};
