// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
#include "figures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// Statistics over a figure's values, their text form, and lookup by key. The median sorts its own
// copy, so callers keep their order; 1, 2, 4, 9 gives 3, and no values give 0.
double median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// For 90, 100, 120 the median is 100 and the result 0.2. Values must have a non-zero median, as it
// is the divisor.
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

// %g drops trailing zeros: 0.005 gives "0.5 %", 0.01 gives "1 %".
std::string percentLimit(double fraction) {
    char text[32];
    std::snprintf(text, sizeof text, "%g %%", 100 * fraction);
    return text;
}

const Figure *findFigure(const std::vector<Figure> &figures, const std::string &key) {
    const auto found = std::find_if(figures.begin(), figures.end(),
                                    [&](const Figure &figure) { return figure.key == key; });
    // The pointer refers into the caller's vector and lasts only while that is unchanged.
    return found != figures.end() ? &*found : nullptr;
}
