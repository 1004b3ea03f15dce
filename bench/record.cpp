// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
#include "record.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <initializer_list>
#include <map>
#include <nlohmann/json.hpp>
#include <utility>

#include "bench/counters.h"
#include "bench/machine.h"
#include "failure.h"
#include "settings.h"

using nlohmann::json;

namespace {

json programFigures(const std::vector<double> &values) {
    // There must be at least one value, as both iterators are followed; makeRecord therefore
    // leaves out an empty baseline before calling this.
    const auto [lowest, highest] = std::minmax_element(values.begin(), values.end());
    return {
        {"median", median(values)}, {"lowest", *lowest}, {"highest", *highest}, {"values", values}};
}

// Two plain numbers in braces become a JSON array, short run first.
json lengths(RunLengths runs) { return {runs.shortRun, runs.longRun}; }

json settingsOf(const Counter *counter, std::size_t lanes) {
    json settings = {{"timed_pairs_per_size", timedPairsPerSize},
                     {"timed_turn_seconds", countTime.count()},
                     {"motion_bench_repetitions", motionRepetitions}};
    // Settings of counted runs are written only when there was a counter, so that a record never
    // lists run lengths that were not used.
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

std::string describeCounter(const std::string &name) { return name.empty() ? "no counter" : name; }

// A record whose figures hold none of cubeswarm's, as those written while the
// benchmark named the program "swarm" do, would set the baseline's counts
// alone side by side, and the target would judge the program by them.
bool holdsCubeswarmFigures(const json &figures) {
    for (const auto &entry : figures) {
        if (entry.is_object() && entry.contains("cubeswarm")) {
            return true;
        }
    }
    return false;
}

} // namespace

// The values come as a copy because sorting would otherwise disturb the caller's order, which
// pairs cubeswarm's values with the baseline's.
double median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    // An even number of values takes the mean of the middle two: 4, 1, 3, 2 sorts to 1, 2, 3, 4
    // and gives 2.5.
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// For 98, 100 and 105 the median is 100 and the farthest value is 5 away, so the spread is 0.05.
// An empty list gives 0; otherwise the median must not be zero, as it divides.
double spread(const std::vector<double> &values) {
    const double centre = median(values);
    double widest = 0;
    for (const double value : values) {
        widest = std::max(widest, std::fabs(value - centre) / centre);
    }
    return widest;
}

std::string shown(const Figure &figure, double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", figure.decimals, value / figure.shownUnit);
    return text;
}

std::string percent(double fraction, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f %%", decimals, 100 * fraction);
    return text;
}

std::string percentLimit(double fraction) {
    char text[32];
    // The %g format drops trailing zeros, so 0.005 reads "0.5 %" and 0.01 reads "1 %", where a
    // fixed number of decimals would pad one or round the other.
    std::snprintf(text, sizeof text, "%g %%", 100 * fraction);
    return text;
}

const Figure *findFigure(const std::vector<Figure> &figures, const std::string &key) {
    const auto found = std::find_if(figures.begin(), figures.end(),
                                    [&](const Figure &figure) { return figure.key == key; });
    // The pointer leads into the caller's vector and is valid only until that vector grows or goes
    // away.
    return found != figures.end() ? &*found : nullptr;
}

std::string sizeKey(WindowSize size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

std::string sizeLabel(WindowSize size) {
    return std::to_string(size.width) + " × " + std::to_string(size.height);
}

// Both the code that makes the figure and the code that looks it up build the key here, so the two
// cannot drift apart.
std::string exactWorkKey(WindowSize size) {
    return "exact_instructions_per_frame_" + sizeKey(size);
}

json makeRecord(const Machine &machine, const Counter *counter, std::size_t lanes,
                const std::vector<Figure> &figures) {
    char date[32];
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    // The time is broken down in UTC to agree with the literal Z in the format; gmtime_r fills the
    // local struct and returns its address.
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
        // Indexing creates the entry. Keys must be unique, since a second figure with the same key
        // would overwrite the first. The JSON object sorts its keys, so the table's order is not
        // kept in the record.
        json &entry = record["figures"][figure.key];
        entry["label"] = figure.label;
        entry["exact"] = figure.exact;
        // The field is left out for what is timed or read, and compareRecords takes its absence as
        // an empty name.
        if (!figure.countedBy.empty()) {
            entry["counted_by"] = figure.countedBy;
        }
        entry["cubeswarm"] = programFigures(figure.cubeswarm);
        if (!figure.baseline.empty()) {
            entry["baseline"] = programFigures(figure.baseline);
        }
    }
    return record;
}

std::optional<json> readRecord(const std::string &path) {
    std::ifstream file(path);
    // A file that cannot be opened counts as no record, while one that opens but does not parse,
    // or lacks its figures, is a failure.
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
    // Writing to a stream that failed to open does nothing and leaves it failed, so this one test
    // covers opening as well.
    if (!file) {
        fail("cannot write the record " + path);
    }
}

std::string recordCounter(const json &record) {
    const auto counter = record.find("counter");
    // A run without a counter stores null here, which, like a missing field, gives the empty name.
    return counter != record.end() && counter->is_object() ? counter->value("name", "") : "";
}

RecordComparison compareRecords(const json &previous, const std::vector<Figure> &figures,
                                const std::string &counter) {
    RecordComparison comparison;
    const std::string previousCounter = recordCounter(previous);
    // The value is a temporary whose life the reference extends. A record without figures gives an
    // empty object and so no changes.
    const json &before = previous.value("figures", json::object());
    // The first reason that holds is the one reported. Any reason shuts out every exact figure
    // below, while timed ones are still compared.
    if (counter.empty()) {
        comparison.countsNotCompared = "this run made no counts";
    } else if (previousCounter != counter) {
        comparison.countsNotCompared = "the previous record's counts were made by " +
                                       describeCounter(previousCounter) + ", this run's by " +
                                       counter + ": no count is compared";
    } else if (!holdsCubeswarmFigures(before)) {
        comparison.countsNotCompared =
            "the previous record holds no figure of cubeswarm's: no count is compared";
    }
    for (const Figure &figure : figures) {
        const auto entry = before.find(figure.key);
        // Figures new since the previous record are passed over. Only exact ones are stopped by
        // the reason above; counts with default threads are not marked exact and depend on the
        // counter check that follows.
        if (entry == before.end() || !entry->is_object() ||
            (figure.exact && !comparison.countsNotCompared.empty())) {
            continue;
        }
        // A count only beside one from the same counter; what is timed or read, always.
        if (entry->value("counted_by", "") != figure.countedBy) {
            continue;
        }
        for (const auto &[program, values] :
             {std::pair{"cubeswarm", &figure.cubeswarm}, std::pair{"baseline", &figure.baseline}}) {
            // A program is compared only if both sides have values, so figures of the model alone
            // give one change and not two.
            if (values->empty() || !entry->contains(program)) {
                continue;
            }
            // A missing median reads as 0, for which the change is set to 0 to avoid dividing by
            // it.
            const double was = (*entry)[program].value("median", 0.0);
            const double is = median(*values);
            // Both medians are shown in this run's unit and decimals, but the change comes from
            // the unrounded values: 200 before and 210 now give 0.05.
            const FigureChange change = {figure.label,
                                         program,
                                         shown(figure, was),
                                         shown(figure, is),
                                         was != 0 ? is / was - 1 : 0,
                                         figure.exact};
            comparison.changes.push_back(change);
            // Size is judged without the sign, which is kept in the result: a fall of 3 % replaces
            // a rise of 2 %. On a tie the earlier figure stays, and with no exact figure compared
            // the result is empty.
            if (figure.exact &&
                (!comparison.largestExact ||
                 std::fabs(change.change) > std::fabs(comparison.largestExact->change))) {
                comparison.largestExact = change;
            }
        }
    }
    return comparison;
}
