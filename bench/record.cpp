// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
#include "record.h"

#include <algorithm>
#include <ctime>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "bench/counters.h"
#include "bench/figures.h"
#include "bench/machine.h"
#include "failure.h"
#include "settings.h"

using nlohmann::json;

namespace {

json programFigures(const std::vector<double> &values) {
    const auto [lowest, highest] = std::minmax_element(values.begin(), values.end());
    return {
        {"median", median(values)}, {"lowest", *lowest}, {"highest", *highest}, {"values", values}};
}

json lengths(RunLengths runs) { return {runs.shortRun, runs.longRun}; }

json settingsOf(const Counter *counter, std::size_t lanes) {
    json settings = {{"timed_pairs_per_size", timedPairsPerSize},
                     {"timed_turn_seconds", countTime.count()},
                     {"motion_bench_repetitions", motionRepetitions}};
    if (counter != nullptr) {
        const CountingPlan &plan = counter->plan();
        settings["counted_pairs"] = plan.pairs;
        settings["exact_run_frames"] = lengths(plan.frames);
        settings["exact_run_frames_at_smallest_size"] = lengths(plan.framesAtSmallestSize);
        settings["model_run_calls"] = lengths(plan.motionCalls);
        settings["counted_runs_at_once"] = lanes;
        if (counter->whyNoThreadedCounts().empty()) {
            settings["default_threads_pairs"] = defaultThreadPairs;
            settings["default_threads_run_frames"] = lengths(defaultThreadRuns);
        }
    }
    return settings;
}

} // namespace

json makeRecord(const Machine &machine, const Counter *counter, std::size_t lanes,
                const std::vector<Figure> &figures) {
    char date[32];
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%SZ", gmtime_r(&now, &utc));
    json record = {
        {"date", date},
        {"machine",
         {{"cpu", machine.cpu},
          {"cores", machine.cores},
          {"renderer", machine.renderer},
          {"gl_version", machine.glVersion},
          {"x_server", machine.xServer},
          {"kernel", machine.kernel},
          {"system", machine.system}}},
        {"counter", counter != nullptr
                        ? json{{"name", counter->name()}, {"detail", counter->detail()}}
                        : json(nullptr)},
        {"settings", settingsOf(counter, lanes)},
        {"figures", json::object()},
    };
    for (const Figure &figure : figures) {
        json &entry = record["figures"][figure.key];
        entry["label"] = figure.label;
        entry["exact"] = figure.exact;
        if (!figure.countedBy.empty()) {
            entry["counted_by"] = figure.countedBy;
        }
        entry["swarm"] = programFigures(figure.swarm);
        if (!figure.baseline.empty()) {
            entry["baseline"] = programFigures(figure.baseline);
        }
    }
    return record;
}

std::optional<json> readRecord(const std::string &path) {
    std::ifstream file(path);
    if (!file) {
        return std::nullopt;
    }
    json record = json::parse(file, nullptr, false);
    if (record.is_discarded() || !record.contains("figures")) {
        fail(path + " is not a benchmark record");
    }
    return record;
}

void writeRecord(const json &record, const std::string &path) {
    std::ofstream file(path);
    file << record.dump(2) << '\n';
    if (!file) {
        fail("cannot write the record " + path);
    }
}

std::string recordCounter(const json &record) {
    const auto counter = record.find("counter");
    return counter != record.end() && counter->is_object() ? counter->value("name", "") : "";
}
