// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The behaviours every platform shares, as tests/scenarios.json writes them
// once for the desktop program and the page alike: each scenario, as
// Scenario.<name>, run against the real program on a private Xvfb and driven
// with real input events (XTest), step by step, each expectation read from
// captures of the window, its exit status and what it printed, or, for the
// frames, from inside it. The browsers' driver is tests/web/scenarios.mjs;
// the guide says what each step means.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "harness/expected.h"
#include "harness/model_steps.h"
#include "harness/placement_log.h"
#include "harness/polling.h"
#include "harness/running_swarm.h"
#include "harness/set_up_failure.h"
#include "harness/swarm_picture.h"
#include "harness/time_bounds.h"
#include "harness/view.h"
#include "harness/x_client.h"

// The desktop the scenarios run on: a bare private Xvfb, one that openbox
// manages, which frames the window, or a Wayland session, whose weston frames
// it and places it itself; the display input is sent to, to reach the
// program; whether the desktop has placed the window; and where it opens.
enum class Placement : std::uint8_t {
    atTheCorner,       // where the program asks, the screen's top-left corner
    framedAtTheCorner, // the frame about it at that corner
    byTheDesktop,      // in weston's frame wherever weston's shell puts it: it takes a
                       // request for (0, 0) for no request
};
#if defined(CUBESWARM_SCENARIOS_UNDER_OPENBOX)
#include "harness/managed_screen.h"
using Desktop = ManagedScreen;
constexpr Placement placement = Placement::framedAtTheCorner;
constexpr const char *suite = "ScenarioUnderOpenbox";
const XDisplay &seatOf(const Desktop &desktop) { return desktop; }
// openbox frames and places a window before it shows it.
bool placedOn(XClient & /*x*/, Window /*window*/) { return true; }
#elif defined(CUBESWARM_SCENARIOS_UNDER_WESTON)
#include "harness/wayland_session.h"
using Desktop = WaylandSession;
constexpr Placement placement = Placement::byTheDesktop;
constexpr const char *suite = "ScenarioUnderWeston";
const XDisplay &seatOf(const Desktop &desktop) { return desktop.screen(); }
bool placedOn(XClient &x, Window window) { return Desktop::placed(x, window); }
#else
#include "harness/virtual_display.h"
using Desktop = VirtualDisplay;
constexpr Placement placement = Placement::atTheCorner;
constexpr const char *suite = "Scenario";
const XDisplay &seatOf(const Desktop &desktop) { return desktop; }
bool placedOn(XClient & /*x*/, Window /*window*/) { return true; }
#endif

namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// A place on the screen beyond the window, wherever the program's system
// opens it.
constexpr int offWindowX = 1900;
constexpr int offWindowY = 1190;

// The X key for a key as the scenarios name it, by the browser's name for
// it (KeyboardEvent.key): X's own name but for those X names otherwise.
KeySym keysymOf(const std::string &key) {
    static const std::map<std::string, std::string> otherwiseNamed = {
        {" ", "space"},           {"Enter", "Return"},       {"ArrowLeft", "Left"},
        {"ArrowUp", "Up"},        {"ArrowRight", "Right"},   {"ArrowDown", "Down"},
        {"PageUp", "Page_Up"},    {"PageDown", "Page_Down"}, {"Shift", "Shift_L"},
        {"Control", "Control_L"}, {"Alt", "Alt_L"}};
    const auto named = otherwiseNamed.find(key);
    const KeySym keysym =
        XStringToKeysym((named == otherwiseNamed.end() ? key : named->second).c_str());
    if (keysym == NoSymbol) {
        throw SetUpFailure("no X key for the scenarios' \"" + key + "\"");
    }
    return keysym;
}

unsigned buttonOf(const std::string &name) {
    static const std::map<std::string, unsigned> buttons = {
        {"left", 1}, {"middle", 2}, {"right", 3}};
    return buttons.at(name);
}

std::string described(const WindowGeometry &geometry) {
    return std::to_string(geometry.width) + " x " + std::to_string(geometry.height) + " at (" +
           std::to_string(geometry.x) + ", " + std::to_string(geometry.y) + ")";
}

std::string pointed(const json &at) { return "(" + at[0].dump() + ", " + at[1].dump() + ")"; }

class Scenario : public ::testing::Test {
public:
    explicit Scenario(json steps) : steps_(std::move(steps)) {}

    void TestBody() override {
        input_.movePointer(offWindowX, offWindowY); // the target stays where it starts
        input_.sync();
        RunningSwarm swarm(server_, {"cubeswarm"},
                           recordsFrames() ? log_.environment() : std::vector<std::string>{});
        ASSERT_NE(swarm.window(), static_cast<Window>(None)) << swarm.noWindowReport();
        ASSERT_TRUE(waitUntil([&] { return placedOn(swarm.x(), swarm.window()); }, setUpLimit()))
            << "the desktop did not place the window " << withinSetUpLimit();
        ASSERT_TRUE(swarm.eventually([](const Capture &capture) {
            return !capture.pixels.empty() &&
                   capture.at(capture.width - 1, capture.height - 1) == expectedBackground;
        })) << "the window never showed the background";
        for (size_t step = 0; step < steps_.size(); ++step) {
            ASSERT_EQ(take(steps_[step], swarm), "") << "step " << step << ": " << steps_[step];
        }
    }

private:
    bool recordsFrames() const {
        for (const json &step : steps_) {
            if (step.value("expect", "") == "oneStepPerFrame") {
                return true;
            }
        }
        return false;
    }

    // Takes one step: an action, or an expectation; empty if it holds,
    // otherwise what the program did instead.
    std::string take(const json &step, RunningSwarm &swarm) {
        if (step.contains("point")) {
            return swarm.pointAt(step["point"][0], step["point"][1], input_);
        }
        if (step.contains("drag")) {
            input_.pressButton(buttonOf(step["drag"]));
            for (int move = 1; move <= step["moves"].get<int>(); ++move) {
                std::string moved = swarm.pointAt(
                    step["from"][0].get<int>() + move * step["by"][0].get<int>(),
                    step["from"][1].get<int>() + move * step["by"][1].get<int>(), input_);
                if (!moved.empty()) {
                    return moved;
                }
            }
        } else if (step.contains("pointAway")) {
            input_.movePointer(offWindowX, offWindowY);
        } else if (step.contains("release")) {
            input_.releaseButton(buttonOf(step["release"]));
        } else if (step.contains("keys")) {
            for (const json &key : step["keys"]) {
                input_.tapKey(keysymOf(key));
            }
        } else {
            return expect(step, swarm);
        }
        return "";
    }

    std::string expect(const json &step, RunningSwarm &swarm) {
        const std::string what = step["expect"];
        if (what == "opensAtItsSize") {
            return opensAtItsSize(swarm);
        }
        if (what == "gathers") {
            return swarm.gathersAround(step["at"][0], step["at"][1])
                       ? ""
                       : "not gathered about the target of pointer " + pointed(step["at"]);
        }
        if (what == "stays") {
            return swarm.staysAround(step["at"][0], step["at"][1],
                                     std::chrono::milliseconds(step["forMs"].get<int>()))
                       ? ""
                       : "it left the target of pointer " + pointed(step["at"]);
        }
        if (what == "keepsWithinReachOf") {
            const WindowPoint target = targetOnWindow(step["at"][0], step["at"][1]);
            // Captured back to back.
            return holdsThroughout(
                       [&] {
                           const Capture capture = swarm.x().capture(swarm.window());
                           return capture.width == expectedWindowWidth &&
                                  coverageAround(capture, target).strays == 0;
                       },
                       std::chrono::milliseconds(step["forMs"].get<int>()), 0ms)
                       ? ""
                       : "cube pixels beyond the reach of the target of pointer " +
                             pointed(step["at"]);
        }
        if (what == "background") {
            const Capture capture = swarm.x().capture(swarm.window());
            return capture.at(0, 0) == expectedBackground &&
                           capture.at(capture.width - 1, capture.height - 1) == expectedBackground
                       ? ""
                       : "its corners are not the background";
        }
        if (what == "drawsOn") {
            return swarm.keepsChanging() ? "" : "the picture did not change with the pointer still";
        }
        if (what == "running") {
            return swarm.process().running() ? "" : "it has ended";
        }
        if (what == "ends") {
            return swarm.endsWithStatus(step["status"]);
        }
        if (what == "printedNothing") {
            return swarm.printedNothing();
        }
        if (what == "oneStepPerFrame") {
            const size_t wanted = step["frames"];
            std::vector<Placements> frames;
            waitUntil([&] { return (frames = log_.frames()).size() >= wanted; }, lengthened(20s));
            if (frames.size() < wanted) {
                return "only " + std::to_string(frames.size()) + " frames recorded";
            }
            frames.resize(wanted);
            return howFramesPartFromTheModel(frames);
        }
        throw SetUpFailure("the scenarios' step " + step.dump() + " means nothing here");
    }

    // The window at its size, placed as the desktop places it.
    static std::string opensAtItsSize(RunningSwarm &swarm) {
        const std::optional<WindowGeometry> wanted = expectedWindowGeometry();
        if (!wanted) {
            return "no known place for the window under " + wineRelease();
        }
        const WindowGeometry shown = swarm.x().geometry(swarm.window());
        const bool sized = shown.width == wanted->width && shown.height == wanted->height;
        if (placement == Placement::atTheCorner) {
            return sized && shown.x == wanted->x && shown.y == wanted->y
                       ? ""
                       : "the window is " + described(shown) + ", not " + described(*wanted);
        }
        const Window topLevel = swarm.x().topLevel(swarm.window());
        const WindowGeometry frame = swarm.x().geometry(topLevel);
        const std::string size =
            std::to_string(wanted->width) + " x " + std::to_string(wanted->height);
        if (placement == Placement::framedAtTheCorner) {
            return sized && frame.x == 0 && frame.y == 0
                       ? ""
                       : "the window is " + described(shown) + " in a frame " + described(frame) +
                             ", not " + size + " in a frame at (0, 0)";
        }
        return sized && topLevel != swarm.window()
                   ? ""
                   : "the window is " + described(shown) + " in " +
                         (topLevel == swarm.window() ? "no frame" : "a frame " + described(frame)) +
                         ", not " + size + " in a frame";
    }

    json steps_;
    Desktop server_;
    XClient input_{seatOf(server_).name()};
    const PlacementLog log_;
};

// Every scenario, as a test of its own.
const bool registered = [] {
    std::ifstream file(SCENARIOS);
    const json scenarios = json::parse(file);
    for (const auto &[name, steps] : scenarios.items()) {
        ::testing::RegisterTest(
            suite, name.c_str(), nullptr, nullptr, SCENARIOS, 1,
            [steps = steps]() -> ::testing::Test * { return new Scenario(steps); });
    }
    return true;
}();

} // namespace
