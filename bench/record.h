// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// A run's figures and its JSON record. A figure is one row of the table and
// one entry of the record, with every value measured for it; the record holds
// the date, the machine, the counter, the settings and every figure with its
// median, range and values. A previous record is compared with this run's
// figures, and a count is set only beside a count from the same counter: the
// kernel's and cachegrind's differ by far more than any change worth seeing.
#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

class Counter;
struct Machine;
struct WindowSize;

// ---- A figure.

// How the table sets cubeswarm's figure against the baseline's.
enum class AgainstBaseline {
    ratio,      // the median of the pair-by-pair ratios, with their range
    difference, // the difference of the medians
    none,       // cubeswarm's figure alone; `note` says what it is against
};

struct Figure {
    std::string key;       // its name in the record
    std::string label;     // its row in the table, with the unit shown
    double shownUnit = 1;  // the table shows values divided by this
    int decimals = 0;      // of the values shown
    bool exact = false;    // an exact count: it must repeat, and is compared with the last record
    std::string countedBy; // the counter that made it; empty for what is timed or read
    AgainstBaseline against = AgainstBaseline::ratio;
    std::vector<double> cubeswarm; // one value per pair, or per run
    std::vector<double> baseline;  // as many, or none
    std::string note;              // for AgainstBaseline::none
};

double median(std::vector<double> values);
// The largest distance of any value from the median, as a fraction of it.
double spread(const std::vector<double> &values);

// A value in the figure's shown unit and decimals.
std::string shown(const Figure &figure, double value);
// A fraction as a percentage, such as "0.5 %".
std::string percent(double fraction, int decimals);
// A limit as a percentage, with as many decimals as it needs: "0.5 %".
std::string percentLimit(double fraction);

// The figure of that key, or none.
const Figure *findFigure(const std::vector<Figure> &figures, const std::string &key);

// A window size in a key ("1280x1024") and in a label ("1280 × 1024").
std::string sizeKey(WindowSize size);
std::string sizeLabel(WindowSize size);
// The keys of the figures the targets read.
std::string exactWorkKey(WindowSize size);
constexpr const char *motionStepKey = "advance_swarm_instructions";

// ---- The record.

nlohmann::json makeRecord(const Machine &machine, const Counter *counter, std::size_t lanes,
                          const std::vector<Figure> &figures);
// The record at `path`, or none if there is no file there; fails if the file
// is not a record.
std::optional<nlohmann::json> readRecord(const std::string &path);
void writeRecord(const nlohmann::json &record, const std::string &path);

// The counter a record's counts were made by, "" for none.
std::string recordCounter(const nlohmann::json &record);

// ---- This run's figures against a previous record.

struct FigureChange {
    std::string figure;  // its label
    std::string program; // "cubeswarm" or "baseline"
    std::string was;     // the previous median, in the figure's shown unit
    std::string is;      // this run's
    double change = 0;   // as a fraction of the previous median
    bool exact = false;
};

struct RecordComparison {
    // Why no count is compared, when the records' counters differ; else empty.
    std::string countsNotCompared;
    std::vector<FigureChange> changes; // every figure both hold that may be compared
    std::optional<FigureChange> largestExact;
};

// `counter` names the counter of this run's figures, "" for none.
RecordComparison compareRecords(const nlohmann::json &previous, const std::vector<Figure> &figures,
                                const std::string &counter);
