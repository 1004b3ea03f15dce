// SPDX-FileCopyrightText: 2026 The swarm developers
// SPDX-License-Identifier: MIT
// A program run by a test: its own standard streams captured to files, its
// DISPLAY set, killed at the end of the test if it is still running.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "temporary_file.h"

class ChildProcess {
public:
    // Runs `path` with the argument vector `args` (args[0] is the program
    // name it sees, and may be anything, or absent) on X display `display`,
    // in the test's environment with the "NAME=value" entries of `environment`
    // added or put in place of the test's own.
    ChildProcess(const std::string &path, const std::vector<std::string> &args,
                 const std::string &display, const std::vector<std::string> &environment = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    pid_t pid() const { return pid_; }
    // The raw wait status once the process has ended, or nothing on time-out.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout);
    bool running();
    std::string standardOutput() const;
    std::string standardError() const;
    // Resident memory now, and at its peak so far, in KiB, from /proc; 0 once
    // the process has gone.
    long residentKiB() const;
    long peakResidentKiB() const;

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
    TemporaryFile out_;
    TemporaryFile err_;
};

// The environment entry "LD_PRELOAD=..." that preloads `library` after
// whatever this process was itself given to preload.
std::string preloading(const std::string &library);

// Describes a wait status for test messages: "exit status 0", "signal 11".
std::string describeStatus(int status);
