// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
#include "virtual_display.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "set_up_failure.h"
#include "time_bounds.h"

namespace {

// The display number Xvfb writes to `fd` once it accepts connections, with its
// newline; what came, without one, if it did not within the set-up limit.
std::string readDisplayNumber(int fd) {
    std::string number;
    pollfd ready{fd, POLLIN, 0};
    const auto limit = static_cast<int>(std::chrono::milliseconds(setUpLimit()).count());
    // The number may come in pieces, so reading goes on until the newline that proves it whole:
    // "1" alone could be the start of "12".
    while (number.find('\n') == std::string::npos && poll(&ready, 1, limit) > 0) {
        char buffer[16];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        // Zero means that no writer is left, as when Xvfb has exited; waiting longer would bring
        // nothing.
        if (got <= 0) {
            break;
        }
        number.append(buffer, static_cast<size_t>(got));
    }
    return number;
}

} // namespace

VirtualDisplay::VirtualDisplay(const std::string &screen, const std::vector<std::string> &options) {
    int fds[2];
    // Close-on-exec keeps both ends out of other programs this process starts; the write end goes
    // to ChildProcess below, as Xvfb must have it open under the number given to -displayfd.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        throw SetUpFailure("pipe failed");
    }
    std::vector<std::string> args = {"Xvfb",      "-displayfd", std::to_string(fds[1]),
                                     "-screen",   "0",          screen,
                                     "-nolisten", "tcp",        "-noreset"};
    args.insert(args.end(), options.begin(), options.end());
    server_.emplace("Xvfb", args, std::vector<std::string>{}, std::function<void(pid_t)>{}, fds[1]);
    // This process must drop its own write end before reading, or the pipe would never report its
    // end after Xvfb died, and the read would wait out the limit.
    close(fds[1]);
    std::string number = readDisplayNumber(fds[0]);
    close(fds[0]);
    // After a failed fork no writer remains, so the read above has already returned empty.
    if (server_->pid() < 0) {
        throw SetUpFailure("fork failed");
    }
    if (number.find('\n') == std::string::npos) {
        // Asked before kill(), after which a server that hung could not be told from one that
        // ended by itself.
        const bool ended = !server_->running();
        kill();
        const int status = server_->waitForExit({}).value_or(0);
        // 127 is the customary status for a command that was not found. A missing status counts as
        // 0 and takes the general message below.
        if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
            throw SetUpFailure("Xvfb is not installed: run scripts/install-deps "
                               "(or: apt-get install xvfb)");
        }
        throw SetUpFailure(
            (ended ? "Xvfb ended with " + describeStatus(status) +
                         " before it reported a display number: "
                   : "Xvfb did not report a display number " + withinSetUpLimit() + ": ") +
            server_->standardError());
    }
    // Drops the newline, so "99\n" becomes ":99".
    number.pop_back();
    name_ = ":" + number;
}

VirtualDisplay::~VirtualDisplay() { kill(); }

// A test may call this before the destructor does, so terminate can run twice on one server.
void VirtualDisplay::kill() { server_->terminate(std::chrono::seconds(10)); }
