// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// A figure: one row of the table and one entry of the record, with every
// value measured for it, and the statistics over them.
#pragma once

#include <string>
#include <vector>

// How the table sets swarm's figure against the baseline's.
enum class AgainstBaseline {
    ratio,      // the median of the pair-by-pair ratios, with their range
    difference, // the difference of the medians
    none,       // swarm's figure alone; `note` says what it is against
};

struct Figure {
    std::string key;       // its name in the record
    std::string label;     // its row in the table, with the unit shown
    double shownUnit = 1;  // the table shows values divided by this
    int decimals = 0;      // of the values shown
    bool exact = false;    // an exact count: it must repeat, and is compared with the last record
    std::string countedBy; // the counter that made it; empty for what is timed or read
    AgainstBaseline against = AgainstBaseline::ratio;
    std::vector<double> swarm;    // one value per pair, or per run
    std::vector<double> baseline; // as many, or none
    std::string note;             // for AgainstBaseline::none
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
