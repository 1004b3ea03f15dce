// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
#include "virtual_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "set_up_failure.h"

VirtualDisplay::VirtualDisplay(const std::string &screen, const std::vector<std::string> &options)
    : owner_(getpid()) {
    int fds[2];
    if (pipe(fds) != 0) {
        throw SetUpFailure("pipe failed");
    }
    // Built before the fork: the child only duplicates descriptors and execs.
    std::vector<std::string> args = {"Xvfb",      "-displayfd", std::to_string(fds[1]),
                                     "-screen",   "0",          screen,
                                     "-nolisten", "tcp",        "-noreset"};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char *> argv;
    argv.reserve(args.size() + 1);
    for (std::string &arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ < 0) {
        throw SetUpFailure("fork failed");
    }
    if (pid_ == 0) {
        close(fds[0]);
        const int devNull = open("/dev/null", O_RDWR);
        dup2(devNull, STDIN_FILENO);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        execvp("Xvfb", argv.data());
        _exit(127);
    }
    close(fds[1]);

    // Xvfb writes its display number once it accepts connections.
    std::string number;
    pollfd ready{fds[0], POLLIN, 0};
    const auto limit = static_cast<int>(std::chrono::milliseconds(setUpLimit()).count());
    while (number.find('\n') == std::string::npos && poll(&ready, 1, limit) > 0) {
        char buffer[16];
        const ssize_t got = read(fds[0], buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        number.append(buffer, static_cast<size_t>(got));
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos) {
        int status = 0;
        const bool exited = waitpid(pid_, &status, WNOHANG) == pid_;
        if (exited && WIFEXITED(status) && WEXITSTATUS(status) == 127) {
            throw SetUpFailure("Xvfb is not installed: run scripts/install-deps "
                               "(or: apt-get install xvfb)");
        }
        kill();
        throw SetUpFailure("Xvfb did not report a display number " + withinSetUpLimit());
    }
    number.pop_back();
    name_ = ":" + number;
}

VirtualDisplay::~VirtualDisplay() { kill(); }

void VirtualDisplay::kill() {
    if (pid_ > 0 && getpid() == owner_) {
        ::kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
}
