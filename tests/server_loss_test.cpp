// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The real cubeswarm losing its X server or its window: the server going away at
// any moment, on a quiet or a loaded machine, or inside the creation of the
// window; the window destroyed by another client; and a stray SIGPIPE, which
// must not end it.
#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "harness/child_process.h"
#include "harness/creation_hold.h"
#include "harness/expected.h"
#include "harness/polling.h"
#include "harness/processors.h"
#include "harness/running_swarm.h"
#include "harness/time_bounds.h"
#include "harness/virtual_display.h"
#include "harness/x_client.h"

namespace {

using namespace std::chrono_literals;

// What ending the server under the program saw.
struct Ending {
    std::string display;      // the server's name
    bool windowShown = false; // whether the program's window was up when the server went
    int status = -1;          // the program's wait status
    std::string error;        // what it printed on standard error
};

// A crash in Mesa's start-up: before the window, by a signal or, under
// AddressSanitizer, as its report and status 1.
bool crashedInStartUp(const Ending &ending) {
    return !ending.windowShown &&
           (WIFSIGNALED(ending.status) ||
            ending.error.find("AddressSanitizer: SEGV") != std::string::npos);
}

// `error` less the lines Mesa's GLX loader writes itself when the server goes
// while it sets up ("failed to create drawable", "glx: failed to create drisw
// screen", "libGL error: ..."), which come before the program's own line.
std::string withoutMesasLines(std::string error) {
    for (std::size_t end = error.find('\n'); end != std::string::npos; end = error.find('\n')) {
        const std::string line = error.substr(0, end);
        if (line != "failed to create drawable" && line.rfind("glx: ", 0) != 0 &&
            line.rfind("libGL error: ", 0) != 0) {
            break;
        }
        error.erase(0, end + 1);
    }
    return error;
}

// Status 1 and the one line. Before the window GLUT's own line may stand for
// it: the server may go before GLUT has connected or made a context; and
// Mesa's own lines may come first.
void expectEndedWithOneLine(const Ending &ending) {
    EXPECT_TRUE(WIFEXITED(ending.status) && WEXITSTATUS(ending.status) == 1)
        << describeStatus(ending.status);
    if (ending.windowShown) {
        EXPECT_EQ(ending.error, expectedLostConnectionLine(ending.display));
    } else {
        const std::string error = withoutMesasLines(ending.error);
        const bool oneLine = !error.empty() && error.find('\n') == error.size() - 1;
        EXPECT_TRUE(oneLine && (error == expectedLostConnectionLine(ending.display) ||
                                error.rfind(expectedGlutMessageStart(), 0) == 0))
            << ending.error;
    }
}

// Whether process `pid` has a viewable window on `display` now. The
// connection that asks is closed again at once, before its server may go.
bool hasItsWindow(const std::string &display, pid_t pid) {
    XClient x(display);
    return x.waitForWindow(pid, 0ms) != None;
}

class ServerLoss : public ::testing::Test {
protected:
    // Starts cubeswarm on `server`, with the "NAME=value" entries of `environment` added.
    void start(const VirtualDisplay &server, const std::vector<std::string> &environment = {}) {
        program = startSwarm(server, {"cubeswarm"}, environment);
    }

    // The wait status once it ends within 10 s, lengthened as the set-up limit
    // is; fails the test otherwise.
    int exitStatus() {
        const auto bound = lengthened(10s);
        const auto status = program->waitForExit(bound);
        EXPECT_TRUE(status.has_value()) << "still running after " << spanInWords(bound);
        return status.value_or(-1);
    }

    // Starts the program on a new server with `serverOptions`, ends the
    // server `delay` after the start, or after the window appears unless
    // `fromStart`, and waits for the program to end.
    void endServerUnderIt(const std::vector<std::string> &serverOptions, bool fromStart,
                          std::chrono::milliseconds delay, Ending &ending) {
        VirtualDisplay server(defaultScreen, serverOptions);
        start(server);
        if (!fromStart) {
            XClient x(server.name());
            ASSERT_NE(x.waitForWindow(program->pid(), setUpLimit()), static_cast<Window>(None));
        }
        std::this_thread::sleep_for(delay);
        ending.display = server.name();
        ending.windowShown = hasItsWindow(server.name(), program->pid());
        server.kill();
        ending.status = exitStatus();
        ending.error = program->standardError();
    }

    std::unique_ptr<ChildProcess> program;
};

// Busy loops on every usable core while it lives, so that the program's frames
// and the server's end race as they do on a loaded machine. A loop ends with
// the test process too, however that ends (a time-out kills it outright).
class CpuLoad {
public:
    CpuLoad() {
        const pid_t test = getpid();
        for (int i = 0; i < std::max(2, usableProcessors()); ++i) {
            const pid_t pid = fork();
            if (pid == 0) {
                prctl(PR_SET_PDEATHSIG, SIGKILL);
                if (getppid() != test) {
                    _exit(0);
                }
                for (volatile unsigned long spins = 0;; spins = spins + 1) {
                }
            }
            loops_.push_back(pid);
        }
    }
    ~CpuLoad() {
        for (const pid_t pid : loops_) {
            ::kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    CpuLoad(const CpuLoad &) = delete;
    CpuLoad &operator=(const CpuLoad &) = delete;

private:
    std::vector<pid_t> loops_;
};

// The server is ended at random moments from the program's start to a second
// after its window appears, on a quiet machine and beside busy loops on every
// core, and on servers with and without shared memory: without it each
// frame's pixels go through the socket, so a write is under way far more often
// when the server goes. The program must end within 10 s every time, never
// hanging in the exit hooks of GLUT or Mesa, with the one line and status 1.
// Until its window exists Mesa's start-up may crash on the dead connection
// (it reads a reply that never came); such deaths are counted, not failed.
TEST_F(ServerLoss, LosingTheXServerAtAnyMomentEndsItAtOnceWithOneLine) {
    const std::vector<std::string> withoutSharedMemory = {"-extension", "MIT-SHM"};
    const struct {
        const char *what;
        bool loaded;
        std::vector<std::string> serverOptions;
    } rounds[] = {
        {"on a quiet machine", false, {}},
        {"beside busy loops", true, {}},
        {"without shared memory, on a quiet machine", false, withoutSharedMemory},
        {"without shared memory, beside busy loops", true, withoutSharedMemory},
    };
    constexpr int killsPerRound = 12;
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMs(0, 1000);
    SCOPED_TRACE("random seed " + std::to_string(seed));
    int startUpCrashes = 0;
    for (const auto &r : rounds) {
        SCOPED_TRACE(r.what);
        const auto load = r.loaded ? std::make_unique<CpuLoad>() : nullptr;
        for (int kill = 0; kill < killsPerRound; ++kill) {
            // Every other kill counts from the start, the rest from the window.
            const bool fromStart = kill % 2 == 0;
            const auto delay = std::chrono::milliseconds(delayMs(random) / (fromStart ? 2 : 1));
            SCOPED_TRACE("server ended " + std::to_string(delay.count()) + " ms after " +
                         (fromStart ? "the start" : "the window appeared"));
            Ending ending;
            ASSERT_NO_FATAL_FAILURE(endServerUnderIt(r.serverOptions, fromStart, delay, ending));
            if (crashedInStartUp(ending)) {
                ++startUpCrashes;
                std::printf("crashed (%s) at %lld ms from the %s, before its window\n",
                            describeStatus(ending.status).c_str(),
                            static_cast<long long>(delay.count()), fromStart ? "start" : "window");
                continue;
            }
            expectEndedWithOneLine(ending);
        }
    }
    std::printf("%d of %zu kills met a crash in Mesa's start-up\n", startUpCrashes,
                std::size(rounds) * killsPerRound);
}

// The narrowest moment: the server gone while GLUT makes the new window's
// context current, inside Mesa's GLX code and under its lock. Exit hooks run
// from there would wait on that lock for ever.
TEST_F(ServerLoss, LosingTheXServerInsideWindowCreationEndsItAtOnce) {
    for (int round = 0; round < 3; ++round) {
        VirtualDisplay server;
        start(server, creationHoldEnvironment());
        ASSERT_TRUE(waitUntil([&] { return isStopped(program->pid()); }, setUpLimit()))
            << "the program never reached the creation of its window";
        server.kill();
        ::kill(program->pid(), SIGCONT);
        const int status = exitStatus();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << describeStatus(status);
        EXPECT_EQ(program->standardError(), expectedLostConnectionLine(server.name()));
    }
}

// A window destroyed by another client, shown or unmapped first, ends the
// program: it never goes on running without one.
TEST_F(ServerLoss, ItsWindowDestroyedByAnotherClientEndsItWithOneLine) {
    VirtualDisplay server;
    for (const bool unmappedFirst : {false, true}) {
        SCOPED_TRACE(unmappedFirst ? "unmapped first" : "while shown");
        for (int round = 0; round < 10; ++round) {
            RunningSwarm swarm(server);
            XClient &x = swarm.x();
            ASSERT_NE(swarm.window(), static_cast<Window>(None)) << swarm.noWindowReport();
            if (unmappedFirst) {
                XUnmapWindow(x.connection(), swarm.window());
                x.sync();
                std::this_thread::sleep_for(200ms);
            }
            XDestroyWindow(x.connection(), swarm.window());
            x.sync();
            const auto bound = lengthened(10s);
            const auto status = swarm.process().waitForExit(bound);
            ASSERT_TRUE(status.has_value())
                << "still running " << spanInWords(bound) << " after its window went";
            EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << describeStatus(*status);
            EXPECT_EQ(swarm.process().standardError(), expectedWindowDestroyedLine);
        }
    }
}

// A write to a connection the server has closed raises SIGPIPE; the program
// ignores it and learns of the loss from the write's error instead.
TEST_F(ServerLoss, SigpipeNeverEndsIt) {
    VirtualDisplay server;
    RunningSwarm swarm(server);
    ASSERT_NE(swarm.window(), static_cast<Window>(None)) << swarm.noWindowReport();
    // In view, so that every frame changes the picture: about the initial
    // target the swarm shows only now and then, and on a busy machine it may
    // stay out of view for longer than the picture is watched.
    swarm.pointAt(600, 400);
    ASSERT_TRUE(swarm.gathersAround(600, 400));
    ASSERT_EQ(::kill(swarm.process().pid(), SIGPIPE), 0);
    EXPECT_TRUE(swarm.keepsChanging()) << "the picture stopped changing after SIGPIPE";
    EXPECT_EQ(swarm.quitWithEscape(), "");
}

} // namespace
