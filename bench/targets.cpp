// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
#include "targets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <utility>

#include "bench/comparison.h"
#include "bench/counters.h"
#include "bench/figures.h"
#include "measure.h"
#include "settings.h"

namespace {

// The three target lines take their figures from the same constants the verdicts compare against,
// so changing a limit changes the printed text with it.
std::string motionLine() {
    return "motion step under " + percentLimit(motionShareLimit) +
           " of swarm's exact work per frame at " + sizeLabel(openingSize);
}

std::string repeatLine() { return "exact figures repeat within " + percentLimit(exactnessLimit); }

std::string changeLine() {
    return "exact figures within " + percentLimit(changeLimit) + " of the previous record";
}

Judgement judged(bool met, const std::string &line) {
    return {met ? Verdict::pass : Verdict::fail, line};
}

std::string byCounter(const Counter &counter) { return " (counted by " + counter.name() + ")"; }

// Divides the median motion step by the median exact work at each window size. `figures` must hold
// the motion step and the exact work for every entry of `sizes`, because the lookups are
// dereferenced directly.
Judgement motionShare(const std::vector<Figure> &figures, const Counter &counter) {
    const double step = median(findFigure(figures, motionStepKey)->swarm);
    std::string shares;
    double judgedShare = 0;
    for (const WindowSize size : sizes) {
        const double share = step / median(findFigure(figures, exactWorkKey(size))->swarm);
        shares += (shares.empty() ? "" : ", ") + percent(share, 3) + " at " + sizeLabel(size);
        // Every size's share is printed, but only the one at `openingSize` decides the verdict.
        judgedShare = size == openingSize ? share : judgedShare;
    }
    char calls[64];
    std::snprintf(calls, sizeof calls, "%.0f instructions per call", step);
    return judged(judgedShare < motionShareLimit,
                  motionLine() + byCounter(counter) + ": " + calls + ", " + shares);
}

Judgement repeatability(const std::vector<Figure> &figures, const Counter &counter) {
    double widest = 0;
    std::string where;
    for (const Figure &figure : figures) {
        for (const auto &[program, values] :
             {std::pair{"swarm", &figure.swarm}, std::pair{"baseline", &figure.baseline}}) {
            // Empty value lists are skipped before `spread` sees them. With `>=`, a spread of 0
            // still records where it was found, so `where` is filled even when all values agree;
            // on a tie the later one is named, baseline after swarm.
            if (figure.exact && !values->empty() && spread(*values) >= widest) {
                widest = spread(*values);
                where = figure.label + ", " + program;
            }
        }
    }
    return judged(widest <= exactnessLimit, repeatLine() + byCounter(counter) +
                                                ": every value within " + percent(widest, 4) +
                                                " of its median (widest: " + where + ")");
}

} // namespace

std::vector<Judgement> judgeCounts(const std::vector<Figure> &figures, const Counter *counter,
                                   const std::string &noCounter) {
    // Both targets are still reported without a counter, in the same order as below, and `counter`
    // is dereferenced only past this point.
    if (counter == nullptr) {
        return {{Verdict::notJudged, motionLine() + ": " + noCounter},
                {Verdict::notJudged, repeatLine() + ": " + noCounter}};
    }
    return {motionShare(figures, *counter), repeatability(figures, *counter)};
}

Judgement judgeChange(const std::optional<RecordComparison> &comparison,
                      const std::string &noPrevious, const Counter *counter,
                      const std::string &noCounter) {
    if (counter == nullptr) {
        return {Verdict::notJudged, changeLine() + ": " + noCounter};
    }
    if (!comparison || !comparison->largestExact) {
        // The reasons go from the broadest to the narrowest: no previous record, then records
        // whose counts were not compared, then no exact figure in common.
        const std::string why = !comparison ? noPrevious
                                : comparison->countsNotCompared.empty()
                                    ? "no exact figure in both records"
                                    : comparison->countsNotCompared;
        return {Verdict::notJudged, changeLine() + byCounter(*counter) + ": " + why};
    }
    const FigureChange &largest = *comparison->largestExact;
    char change[32];
    // The change is a fraction, so 0.0125 prints as "+1.250 %". The sign is kept here, while the
    // verdict uses the magnitude: a drop beyond the limit fails just as a rise does.
    std::snprintf(change, sizeof change, "%+.3f %%", 100 * largest.change);
    return judged(std::fabs(largest.change) <= changeLimit,
                  changeLine() + byCounter(*counter) + ": largest change " + change + " (" +
                      largest.program + ", " + largest.figure + ")");
}

// A failed judgement outranks a missing counter, so 2 is returned before `counter` is looked at.
int exitStatus(const std::vector<Judgement> &judgements, const Counter *counter) {
    if (std::any_of(judgements.begin(), judgements.end(), [](const Judgement &judgement) {
            return judgement.verdict == Verdict::fail;
        })) {
        return 2;
    }
    // A target left unjudged while there is a counter, such as the change on a run with no
    // previous record, still gives 0.
    return counter == nullptr ? 3 : 0;
}
