// SPDX-FileCopyrightText: 2026 The swarm developers
// SPDX-License-Identifier: MIT
#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

extern char **environ;

namespace {

// A "Vm...:" figure of the process's /proc status, in KiB.
long statusKiB(pid_t pid, const std::string &field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string name;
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
                           const std::string &display, const std::vector<std::string> &environment)
    : out_("out"), err_("err") {
    std::vector<std::string> added = environment;
    added.push_back("DISPLAY=" + display);
    std::vector<std::string> env;
    for (char **entry = environ; *entry != nullptr; ++entry) {
        const std::string name(*entry, std::strcspn(*entry, "="));
        const bool replaced = std::any_of(added.begin(), added.end(), [&](const std::string &a) {
            return a.compare(0, name.size() + 1, name + "=") == 0;
        });
        if (!replaced) {
            env.emplace_back(*entry);
        }
    }
    env.insert(env.end(), added.begin(), added.end());

    std::vector<char *> argv;
    for (const std::string &arg : args) {
        argv.push_back(const_cast<char *>(arg.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char *> envp;
    for (const std::string &entry : env) {
        envp.push_back(const_cast<char *>(entry.c_str()));
    }
    envp.push_back(nullptr);

    pid_ = fork();
    if (pid_ == 0) {
        const int in = open("/dev/null", O_RDONLY);
        const int out = open(out_.path().c_str(), O_WRONLY | O_TRUNC);
        const int err = open(err_.path().c_str(), O_WRONLY | O_TRUNC);
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        execve(path.c_str(), argv.data(), envp.data());
        _exit(127);
    }
}

ChildProcess::~ChildProcess() {
    if (running()) {
        ::kill(pid_, SIGKILL);
        waitForExit(std::chrono::seconds(10));
    }
}

std::optional<int> ChildProcess::waitForExit(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!status_) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            status_ = status;
        } else if (std::chrono::steady_clock::now() >= deadline) {
            break;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    return status_;
}

bool ChildProcess::running() { return pid_ > 0 && !waitForExit(std::chrono::milliseconds(0)); }

std::string ChildProcess::standardOutput() const { return out_.contents(); }

std::string ChildProcess::standardError() const { return err_.contents(); }

long ChildProcess::residentKiB() const { return statusKiB(pid_, "VmRSS:"); }

long ChildProcess::peakResidentKiB() const { return statusKiB(pid_, "VmHWM:"); }

std::string preloading(const std::string &library) {
    const char *inherited = std::getenv("LD_PRELOAD");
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
