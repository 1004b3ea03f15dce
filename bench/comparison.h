// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// This run's figures against a previous record. A count is set only beside a
// count from the same counter: the kernel's and cachegrind's differ by far
// more than any change worth seeing.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

struct Figure;

struct FigureChange {
    std::string figure;  // its label
    std::string program; // "swarm" or "baseline"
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
