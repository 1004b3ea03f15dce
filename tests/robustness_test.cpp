// SPDX-FileCopyrightText: 2026 The swarm developers
// SPDX-License-Identifier: MIT
// The real swarm when its world misbehaves: the X server going away at any
// moment, on a quiet or a loaded machine, a display it cannot use, GLUT options
// that would move or size its window, options nobody knows, and program names
// that are huge or not UTF-8.
#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "harness/running_swarm.h"
#include "harness/virtual_display.h"
#include "harness/x_client.h"

namespace {

using namespace std::chrono_literals;

class Robustness : public ::testing::Test {
protected:
    // Starts swarm with the argument vector `args` on `server`.
    void start(const std::vector<std::string> &args, const VirtualDisplay &server) {
        program = std::make_unique<ChildProcess>(builtSwarm, args, server.name());
    }

    // The wait status once it ends within `timeout`; fails the test otherwise.
    int exitStatus(std::chrono::milliseconds timeout) {
        const auto status = program->waitForExit(timeout);
        EXPECT_TRUE(status.has_value()) << "still running after " << timeout.count() << " ms";
        return status.value_or(-1);
    }

    // Starts swarm with `args` on the display `x` is connected to; it must open
    // its window titled `title` where and as large as it always does, and end
    // with Escape and status 0, printing nothing.
    static void expectItsWindowAndAQuietEscape(XClient &x, const VirtualDisplay &server,
                                               const std::vector<std::string> &args,
                                               const std::string &title) {
        RunningSwarm swarm(x, server.name(), args);
        const Window window = swarm.window();
        ASSERT_NE(window, static_cast<Window>(None)) << "no window";
        EXPECT_EQ(x.title(window), title);
        const WindowGeometry geometry = x.geometry(window);
        EXPECT_EQ(geometry.x, 0);
        EXPECT_EQ(geometry.y, 0);
        EXPECT_EQ(geometry.width, windowWidth);
        EXPECT_EQ(geometry.height, windowHeight);
        EXPECT_EQ(swarm.quitWithEscape(), "");
    }

    std::unique_ptr<ChildProcess> program;
};

// Xlib's handler for a lost connection reports it, naming the display, and
// exits with status 1: "X connection to :N broken" when it reads the end, "XIO:
// fatal IO error ... on X server ":N"" when a read or write fails.
bool reportsTheLostConnection(const std::string &error, const std::string &display) {
    return error.find("X connection to " + display + " broken") != std::string::npos ||
           error.find("on X server \"" + display + "\"") != std::string::npos;
}

// The processors this process may run on, as few as it is pinned to.
int usableProcessors() {
    cpu_set_t usable;
    CPU_ZERO(&usable);
    return sched_getaffinity(0, sizeof usable, &usable) == 0 ? CPU_COUNT(&usable) : 1;
}

// Busy loops on every usable core while it lives, so that the program's frames
// and the server's end race as they do on a loaded machine.
class CpuLoad {
public:
    CpuLoad() {
        for (int i = 0; i < std::max(2, usableProcessors()); ++i) {
            const pid_t pid = fork();
            if (pid == 0) {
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

// The program must neither be killed by a signal nor go on spinning without
// its server. A frame written as the server closes its end is the narrow
// moment: unless the write fails with an error, it raises SIGPIPE. So the
// server is ended many times at random moments of the first second after the
// window appears, on a quiet machine and beside busy loops on every core, and
// on servers with and without shared memory: without it each frame's pixels
// go through the socket, so a write is under way far more often when the
// server goes.
TEST_F(Robustness, LosingTheXServerAtAnyMomentEndsItWithAnErrorNeverASignal) {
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
    constexpr int killsPerRound = 10;
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMs(0, 1000);
    SCOPED_TRACE("random seed " + std::to_string(seed));
    for (const auto &r : rounds) {
        SCOPED_TRACE(r.what);
        std::optional<CpuLoad> load;
        if (r.loaded) {
            load.emplace();
        }
        for (int kill = 0; kill < killsPerRound; ++kill) {
            const auto delay = std::chrono::milliseconds(delayMs(random));
            SCOPED_TRACE("server ended " + std::to_string(delay.count()) + " ms after the window");
            VirtualDisplay server("1920x1200x24", r.serverOptions);
            start({"swarm"}, server);
            {
                // The test's own connection must close before its server goes.
                XClient x(server.name());
                ASSERT_NE(x.waitForWindow(program->pid(), 20s), static_cast<Window>(None));
            }
            std::this_thread::sleep_for(delay);
            server.kill();
            const int status = exitStatus(5s);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << describeStatus(status);
            EXPECT_TRUE(reportsTheLostConnection(program->standardError(), server.name()))
                << "no word of the lost connection: " << program->standardError();
        }
    }
}

// GLUT reports a display it cannot use in its own words, "freeglut (NAME): ...",
// and exits with a failure status.
TEST_F(Robustness, AnUnusableDisplayGivesGlutsMessageAndAFailureStatus) {
    VirtualDisplay withoutOpenGl("1920x1200x24", {"-extension", "GLX"});
    const struct {
        const char *what;
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {"no such display", {"swarm", "-display", ":65000"}, "failed to open display ':65000'"},
        {"not a display name", {"swarm", "-display", "no display"}, "failed to open display"},
        {"-display without a name", {"swarm", "-display"}, "-display"},
        {"a display without OpenGL",
         {"swarm", "-display", withoutOpenGl.name()},
         "GLX extension not supported"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // DISPLAY names a working server, so only the option can be at fault.
        VirtualDisplay working;
        start(c.args, working);
        const int status = exitStatus(20s);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << describeStatus(status);
        const std::string error = program->standardError();
        EXPECT_EQ(error.rfind("freeglut (swarm): ", 0), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(program->standardOutput(), "");
    }
}

// The window's position and size are set after GLUT has read its options.
TEST_F(Robustness, GeometryOptionsChangeNeitherTheWindowsSizeNorItsPosition) {
    VirtualDisplay server;
    XClient x(server.name());
    for (const char *geometry : {"300x200+50+60", "1x1", "+700+500", "-0-0", "4000x3000-100+20"}) {
        SCOPED_TRACE(std::string("-geometry ") + geometry);
        expectItsWindowAndAQuietEscape(x, server, {"swarm", "-geometry", geometry}, "swarm");
    }
}

// Options GLUT does not know are left in the argument vector, where the
// program, which has none of its own, ignores them. -gldebug makes GLUT report
// every OpenGL error after each frame, so none may appear.
TEST_F(Robustness, UnknownOptionsAreIgnored) {
    VirtualDisplay server;
    XClient x(server.name());
    expectItsWindowAndAQuietEscape(
        x, server, {"swarm", "--unknown", "-x", "12", "-gldebug", "--", "file"}, "swarm");
}

// The name is the title byte for byte, however long and whatever its encoding.
TEST_F(Robustness, OddProgramNamesBecomeTheTitleUnchanged) {
    std::string huge;
    for (int i = 0; huge.size() < 65536; ++i) {
        huge += static_cast<char>('a' + i % 26);
    }
    huge.resize(65536);
    const struct {
        const char *what;
        std::string name;
    } cases[] = {
        {"64 KiB", huge},
        {"Latin-1", "sw\xe4rm"},
        {"bytes no UTF-8 text has", "swarm-\xff\xfe-\xc0\x80-\x80-\xed\xa0\x80"},
    };
    VirtualDisplay server;
    XClient x(server.name());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        expectItsWindowAndAQuietEscape(x, server, {c.name}, c.name);
    }
}

} // namespace
