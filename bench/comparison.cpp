// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
#include "comparison.h"

#include <cmath>
#include <initializer_list>
#include <map>
#include <nlohmann/json.hpp>
#include <utility>

#include "bench/figures.h"
#include "record.h"

using nlohmann::json;

namespace {

// Matches this run's figures by key with the entries of a previous record and works out each
// program's relative change. Counter names are checked twice: for the whole record, which only
// yields an explanation, and for each figure, which decides whether it is compared. A figure or
// program missing on either side is passed over without a message.
std::string describeCounter(const std::string &name) { return name.empty() ? "no counter" : name; }

} // namespace

RecordComparison compareRecords(const json &previous, const std::vector<Figure> &figures,
                                const std::string &counter) {
    RecordComparison comparison;
    const std::string previousCounter = recordCounter(previous);
    if (counter.empty()) {
        comparison.countsNotCompared = "this run made no counts";
    } else if (previousCounter != counter) {
        comparison.countsNotCompared = "the previous record's counts were made by " +
                                       describeCounter(previousCounter) + ", this run's by " +
                                       counter + ": no count is compared";
    }
    // value() returns a copy, which this const reference keeps alive while the loop holds
    // iterators into it. A record without figures gives an empty object, so nothing is compared.
    const json &before = previous.value("figures", json::object());
    for (const Figure &figure : figures) {
        const auto entry = before.find(figure.key);
        if (entry == before.end() || !entry->is_object()) {
            continue;
        }
        // A count only beside one from the same counter; what is timed or read, always.
        if (entry->value("counted_by", "") != figure.countedBy) {
            continue;
        }
        for (const auto &[program, values] :
             {std::pair{"swarm", &figure.swarm}, std::pair{"baseline", &figure.baseline}}) {
            if (values->empty() || !entry->contains(program)) {
                continue;
            }
            const double was = (*entry)[program].value("median", 0.0);
            const double is = median(*values);
            // A previous median of 0 gives a change of 0 rather than a division by zero; 400e3
            // followed by 402.4e3 gives 0.006.
            const FigureChange change = {figure.label,
                                         program,
                                         shown(figure, was),
                                         shown(figure, is),
                                         was != 0 ? is / was - 1 : 0,
                                         figure.exact};
            comparison.changes.push_back(change);
            // Magnitudes are compared, so a fall of 3 % outranks a rise of 2 %; on a tie the
            // earlier change stays.
            if (figure.exact &&
                (!comparison.largestExact ||
                 std::fabs(change.change) > std::fabs(comparison.largestExact->change))) {
                comparison.largestExact = change;
            }
        }
    }
    return comparison;
}
