// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// Every figure the benchmark measures, in the table's order: each is defined
// once here, and the table, the record, the comparison and the targets take
// it from the list.
#pragma once

#include <string>
#include <vector>

#include "record.h"

class Counter;
class Stage;

struct Measurements {
    std::vector<Figure> figures;
    std::vector<std::string> leftOut; // what could not be measured here, and why
};

// Measures with `counter` where there is one; without, only what is timed or read.
Measurements measure(Stage &stage, const Counter *counter);
