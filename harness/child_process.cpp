// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h> // IWYU pragma: keep (struct rusage)
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "polling.h"

// Runs a program in a forked child with its output going to two files, and polls for its end. The
// constructor builds the environment and argument arrays before the fork, leaving the child to
// wait, redirect and exec. Only waitForExit reaps the process; running, terminate and the
// destructor go through it, and the status and CPU time it stores stay readable afterwards. A
// signal is sent only when running() has just found the process not yet reaped, so its id cannot
// have passed to another process.
extern char **environ;

namespace {

// A "Vm...:" figure of the process's /proc status, in KiB.
long statusKiB(pid_t pid, const std::string &field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string name;
    // Reads word by word, so `field` must include the colon: from "VmRSS: 5120 kB", "VmRSS:" gives
    // 5120.
    while (status >> name) {
        if (name == field) {
            long kib = 0;
            status >> kib;
            return kib;
        }
    }
    return 0;
}

} // namespace

ChildProcess::ChildProcess(const std::string &path, const std::vector<std::string> &args,
                           const std::vector<std::string> &environment,
                           const std::function<void(pid_t)> &beforeExec, int passed)
    : owner_(getpid()), out_("out"), err_("err") {
    std::vector<std::string> env;
    for (char **entry = environ; *entry != nullptr; ++entry) {
        const std::string name(*entry, std::strcspn(*entry, "="));
        const bool replaced =
            std::any_of(environment.begin(), environment.end(), [&](const std::string &a) {
                // Comparing through the "=" keeps a name from matching a longer one: "DISPLAY=:3"
                // replaces DISPLAY but not an inherited DISP.
                return a.compare(0, name.size() + 1, name + "=") == 0;
            });
        if (!replaced) {
            env.emplace_back(*entry);
        }
    }
    env.insert(env.end(), environment.begin(), environment.end());

    std::vector<char *> argv;
    argv.reserve(args.size() + 1);
    for (const std::string &arg : args) {
        argv.push_back(const_cast<char *>(arg.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char *> envp;
    envp.reserve(env.size() + 1);
    for (const std::string &entry : env) {
        // These pointers borrow the strings' storage, so `env` must not change from here to the
        // exec.
        envp.push_back(const_cast<char *>(entry.c_str()));
    }
    envp.push_back(nullptr);

    // The child reads from `hold` until this process closes its end, after beforeExec.
    int hold[2] = {-1, -1};
    // If the pipe fails, pid_ stays -1: running() is false and waitForExit times out with nothing.
    if (beforeExec && pipe2(hold, O_CLOEXEC) != 0) {
        return;
    }
    pid_ = fork();
    if (pid_ == 0) {
        if (beforeExec) {
            // While the child held its own copy of the write end, its read could never reach end
            // of file.
            close(hold[1]);
            char byte = 0;
            while (::read(hold[0], &byte, 1) < 0 && errno == EINTR) {
            }
        }
        const int in = open("/dev/null", O_RDONLY);
        const int out = open(out_.path().c_str(), O_WRONLY | O_TRUNC);
        const int err = open(err_.path().c_str(), O_WRONLY | O_TRUNC);
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        if (passed >= 0) {
            // Clears close-on-exec in the child alone; the test's own descriptor keeps its flag.
            fcntl(passed, F_SETFD, 0);
        }
        execvpe(path.c_str(), argv.data(), envp.data());
        // _exit skips the exit handlers and stdio buffers copied from the test, which would
        // otherwise run or be flushed twice.
        _exit(127);
    }
    if (beforeExec) {
        close(hold[0]);
        if (pid_ > 0) {
            beforeExec(pid_);
        }
        close(hold[1]);
    }
}

ChildProcess::~ChildProcess() {
    if (getpid() == owner_ && running()) {
        ::kill(pid_, SIGKILL);
        waitForExit(std::chrono::seconds(10));
    }
}

bool ChildProcess::terminate(std::chrono::milliseconds timeout) {
    if (getpid() != owner_) {
        return false;
    }
    if (running()) {
        ::kill(pid_, SIGTERM);
    }
    return waitForExit(timeout).has_value();
}

std::optional<int> ChildProcess::waitForExit(std::chrono::milliseconds timeout) {
    waitUntil(
        [&] {
            int status = 0;
            rusage usage{};
            // WNOHANG returns 0 while the process runs, and the status_ check prevents a second
            // wait on an id already reaped.
            if (!status_ && pid_ > 0 && wait4(pid_, &status, WNOHANG, &usage) == pid_) {
                status_ = status;
                // For example, 1 s and 700000 us of user time plus 0 s and 500000 us of system
                // time make 2.2.
                cpuSeconds_ =
                    static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                    static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
            }
            return status_.has_value();
        },
        timeout, std::chrono::milliseconds(10));
    return status_;
}

// Even a zero timeout asks once, so this call may itself reap the process and store its status.
bool ChildProcess::running() { return pid_ > 0 && !waitForExit(std::chrono::milliseconds(0)); }

std::string ChildProcess::standardOutput() const { return out_.contents(); }

std::string ChildProcess::standardError() const { return err_.contents(); }

long ChildProcess::residentKiB() const { return statusKiB(pid_, "VmRSS:"); }

long ChildProcess::peakResidentKiB() const { return statusKiB(pid_, "VmHWM:"); }

double ChildProcess::cpuSeconds() const { return cpuSeconds_; }

std::string preloading(const std::string &library) {
    const char *inherited = std::getenv("LD_PRELOAD");
    // An empty value counts as unset, which avoids a leading colon; "a.so" inherited with "b.so"
    // gives "LD_PRELOAD=a.so:b.so".
    return "LD_PRELOAD=" + (inherited != nullptr && *inherited != '\0'
                                ? std::string(inherited) + ":" + library
                                : library);
}

std::string describeStatus(int status) {
    if (WIFEXITED(status)) {
        return "exit status " + std::to_string(WEXITSTATUS(status));
    }
    if (WIFSIGNALED(status)) {
        return "signal " + std::to_string(WTERMSIG(status));
    }
    return "wait status " + std::to_string(status);
}
