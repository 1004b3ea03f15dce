// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// A program run by a test: its own standard streams captured to files, killed
// at the end of the test if it is still running.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "temporary_file.h"

class ChildProcess {
public:
    // Runs `path` (looked up in PATH if it has no slash) with the argument
    // vector `args` (args[0] is the program name it sees, and may be anything,
    // or absent) in the test's environment with the "NAME=value" entries of
    // `environment` (such as a display's DISPLAY entry) added or put in place
    // of the test's own. `beforeExec`, if given, is called here with the new
    // process's id before that process runs `path`; the process waits until it
    // returns. The descriptor `passed`, if not -1, stays open in the new
    // program under its number. A `path` that cannot be run ends the process
    // with exit status 127.
    ChildProcess(const std::string &path, const std::vector<std::string> &args,
                 const std::vector<std::string> &environment = {},
                 const std::function<void(pid_t)> &beforeExec = {}, int passed = -1);
    ~ChildProcess();
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    pid_t pid() const { return pid_; } // -1 if the process could not be made
    // The raw wait status once the process has ended, or nothing on time-out.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout);
    bool running();
    std::string standardOutput() const;
    std::string standardError() const;
    // Resident memory now, and at its peak so far, in KiB, from /proc; 0 once
    // the process has gone.
    long residentKiB() const;
    long peakResidentKiB() const;
    // User plus system CPU time of the process and all its threads, in
    // seconds, once it has ended; 0 before.
    double cpuSeconds() const;
    // Asks the process to end (SIGTERM) and waits for it, up to `timeout`;
    // true once it has ended.
    bool terminate(std::chrono::milliseconds timeout);

private:
    pid_t pid_ = -1;
    pid_t owner_; // a forked copy of the test (a death test) leaves the process alone
    std::optional<int> status_;
    double cpuSeconds_ = 0;
    TemporaryFile out_;
    TemporaryFile err_;
};

// The environment entry "LD_PRELOAD=..." that preloads `library` after
// whatever this process was itself given to preload.
std::string preloading(const std::string &library);

// Describes a wait status for test messages: "exit status 0", "signal 11".
std::string describeStatus(int status);
