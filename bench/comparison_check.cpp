// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// A run's figures against a previous record, written as a run writes it: a
// count is set only beside a count from the same counter, what is timed is
// always compared, and the largest exact change is the one the target judges.
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bench/counters.h"
#include "bench/machine.h"
#include "bench/record.h"
#include "bench/settings.h"

namespace {

// Checks compareRecords on records built in memory, without running any program. runFigures makes
// the figures of one run, recordOf passes such figures through makeRecord to get the previous
// record, and each test compares that record with a second set from runFigures. Two of the tests
// first edit the JSON to imitate older records. NamedCounter is there to give makeRecord a counter
// with a chosen name, so its start() returns no process.
class NamedCounter : public Counter {
public:
    explicit NamedCounter(std::string name) : name_(std::move(name)) {}
    std::string name() const override { return name_; }
    std::string detail() const override { return "counts for the checks"; }
    const CountingPlan &plan() const override { return kernelPlan; }
    std::string whyNoThreadedCounts() const override { return ""; }
    std::unique_ptr<CountedProcess> start(const Launch & /*launch*/) const override {
        return nullptr;
    }

private:
    std::string name_;
};

// An exact count of both programs, and a timed figure, as one run made them.
std::vector<Figure> runFigures(const std::string &counter, double cubeswarmWork,
                               double framesPerSecond) {
    Figure work;
    work.key = "exact_instructions_per_frame_640x480";
    work.label = "exact work per frame, k instructions, 640 × 480";
    work.shownUnit = 1e3;
    work.decimals = 1;
    work.exact = !counter.empty();
    work.countedBy = counter;
    // Both values are equal, so the median is the number passed in and the expected changes can be
    // worked out by hand.
    work.cubeswarm = {cubeswarmWork, cubeswarmWork};
    // The baseline's work is the same in every run, so its change is 0 and cannot outrank a change
    // in cubeswarm's.
    work.baseline = {100e3, 100e3};
    Figure rate;
    rate.key = "frames_per_second_640x480";
    rate.label = "frames per second, 640 × 480";
    rate.cubeswarm = {framesPerSecond};
    rate.baseline = {framesPerSecond};
    std::vector<Figure> figures = {rate};
    // Without a counter the run holds only the timed rate, as there is nothing to make the count.
    if (!counter.empty()) {
        figures.insert(figures.begin(), work);
    }
    return figures;
}

// An empty name stands for a run without a counter, so makeRecord is given a null pointer instead
// of a counter with an empty name.
nlohmann::json recordOf(const std::string &counter, double cubeswarmWork, double framesPerSecond) {
    const NamedCounter named(counter);
    return makeRecord(Machine{}, counter.empty() ? nullptr : &named, 1,
                      runFigures(counter, cubeswarmWork, framesPerSecond));
}

// Matches the start of the label, so "frames per second" finds "frames per second, 640 × 480"
// whatever the window size.
bool compares(const RecordComparison &comparison, const std::string &figure) {
    for (const FigureChange &change : comparison.changes) {
        if (change.figure.rfind(figure, 0) == 0) {
            return true;
        }
    }
    return false;
}

TEST(RecordComparison, SameCounterComparesCountsAndFindsTheLargestExactChange) {
    for (const std::string counter : {"kernel", "cachegrind"}) {
        SCOPED_TRACE(counter);
        const RecordComparison comparison = compareRecords(
            recordOf(counter, 400e3, 300), runFigures(counter, 402.4e3, 330), counter);
        EXPECT_TRUE(comparison.countsNotCompared.empty());
        ASSERT_TRUE(comparison.largestExact.has_value());
        EXPECT_EQ(comparison.largestExact->program, "cubeswarm");
        // 402.4e3 / 400e3 - 1 is 0.006, with a tolerance for rounding. The rate changes by far
        // more, 330 / 300 - 1 = 0.1, but is not exact and so must not be taken as the largest.
        EXPECT_NEAR(comparison.largestExact->change, 0.006, 1e-12);
        // 400e3 divided by the shown unit of 1e3, with one decimal.
        EXPECT_EQ(comparison.largestExact->was, "400.0");
        EXPECT_TRUE(compares(comparison, "frames per second"));
    }
}

TEST(RecordComparison, CountsFromAnotherCounterOrNoneAreNeverCompared) {
    struct Case {
        const char *previous; // "" for a record made without a counter
        const char *now;
    };
    // Both orders of the two counters, then a counter missing from the record and one missing from
    // this run.
    const Case cases[] = {
        {"kernel", "cachegrind"}, {"cachegrind", "kernel"}, {"", "cachegrind"}, {"cachegrind", ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.previous) + " then " + c.now);
        // The work doubles here, so a count that slipped through would show as a change of 1,
        // while the timed rate must still be compared.
        const RecordComparison comparison =
            compareRecords(recordOf(c.previous, 400e3, 300), runFigures(c.now, 800e3, 330), c.now);
        EXPECT_FALSE(comparison.largestExact.has_value());
        EXPECT_FALSE(compares(comparison, "exact work"));
        EXPECT_FALSE(comparison.countsNotCompared.empty());
        EXPECT_TRUE(compares(comparison, "frames per second"));
    }
}

TEST(RecordComparison, ARecordThatNamesNoCounterHasNoCountToCompare) {
    // As records were written before they named their counter.
    nlohmann::json older = recordOf("kernel", 400e3, 300);
    // The name is kept in two places: the record's own gives the explanation, and counted_by on
    // each entry decides whether a figure is compared. Both have to go to imitate such a record.
    older.erase("counter");
    for (auto &entry : older["figures"]) {
        entry.erase("counted_by");
    }
    const RecordComparison comparison =
        compareRecords(older, runFigures("kernel", 400e3, 300), "kernel");
    // The work is equal on both sides, yet this still tells the cases apart: the first exact
    // change compared is kept even when it is 0.
    EXPECT_FALSE(comparison.largestExact.has_value());
    EXPECT_NE(comparison.countsNotCompared.find("no counter"), std::string::npos);
}

TEST(RecordComparison, ARecordWithoutTheProgramsFiguresHasNoCountToCompare) {
    // As records were written while the benchmark named the program "swarm".
    nlohmann::json older = recordOf("cachegrind", 400e3, 300);
    for (auto &entry : older["figures"]) {
        // The values are copied to the old name before the current one is erased, or there would
        // be nothing left to copy.
        entry["swarm"] = entry["cubeswarm"];
        entry.erase("cubeswarm");
    }
    const RecordComparison comparison =
        compareRecords(older, runFigures("cachegrind", 800e3, 330), "cachegrind");
    EXPECT_FALSE(comparison.largestExact.has_value());
    EXPECT_FALSE(compares(comparison, "exact work"));
    EXPECT_NE(comparison.countsNotCompared.find("no figure of cubeswarm's"), std::string::npos);
    EXPECT_TRUE(compares(comparison, "frames per second"));
}

} // namespace
