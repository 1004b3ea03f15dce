// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
#include "report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <utility>

#include "bench/counters.h"
#include "bench/record.h"
#include "settings.h"

using nlohmann::json;

namespace {

// ---- The targets.

std::string motionLine() {
    // The target's wording is kept apart from its result, so judgeCounts prints the same sentence
    // when nothing was counted as motionShare prints in front of its numbers.
    return "motion step under " + percentLimit(motionShareLimit) +
           " of cubeswarm's exact work per frame at " + sizeLabel(openingSize);
}

std::string repeatLine() { return "exact figures repeat within " + percentLimit(exactnessLimit); }

std::string changeLine() {
    return "exact figures within " + percentLimit(changeLimit) + " of the previous record";
}

// Gives only pass or fail. The judges build a notJudged result themselves, before they reach this.
Judgement judged(bool met, const std::string &line) {
    return {met ? Verdict::pass : Verdict::fail, line};
}

std::string byCounter(const Counter &counter) { return " (counted by " + counter.name() + ")"; }

// Divides the median cost of one motion step by the median exact work per frame at each window
// size. All the shares are printed, but only the one at the opening size is judged. The figures
// must hold the motion step and the exact work for every entry of `sizes`, since each lookup is
// dereferenced at once.
Judgement motionShare(const std::vector<Figure> &figures, const Counter &counter) {
    const double step = median(findFigure(figures, motionStepKey)->cubeswarm);
    std::string shares;
    double judgedShare = 0;
    for (const WindowSize size : sizes) {
        const double share = step / median(findFigure(figures, exactWorkKey(size))->cubeswarm);
        shares += (shares.empty() ? "" : ", ") + percent(share, 3) + " at " + sizeLabel(size);
        // Keeps the share from the pass at the opening size. The static_assert in settings.h
        // ensures that there is such a pass; without one the initial 0 would stay and count as a
        // pass.
        judgedShare = size == openingSize ? share : judgedShare;
    }
    char calls[64];
    std::snprintf(calls, sizeof calls, "%.0f instructions per call", step);
    // The limit itself fails here, unlike in the other two targets. With 4000000 instructions per
    // frame, a step of 20000 is a share of 0.005 and passes, while a step of 40000 is 0.01 and
    // fails.
    return judged(judgedShare < motionShareLimit,
                  motionLine() + byCounter(counter) + ": " + calls + ", " + shares);
}

// Looks for the single widest spread over both programs' values of the exact figures and judges
// that one alone: when it is within the limit, so are all the others.
Judgement repeatability(const std::vector<Figure> &figures, const Counter &counter) {
    double widest = 0;
    std::string where;
    for (const Figure &figure : figures) {
        for (const auto &[program, values] :
             {std::pair{"cubeswarm", &figure.cubeswarm}, std::pair{"baseline", &figure.baseline}}) {
            // With >= a spread of 0 still records its figure, so `where` is filled in even when
            // all values agree perfectly; on a tie the later one is named. Empty lists are skipped
            // because they have no median to be measured against.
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

// ---- What is printed.

std::string lengths(RunLengths runs) {
    return std::to_string(runs.shortRun) + " and " + std::to_string(runs.longRun);
}

// The median, and for counts the range of all values, which shows how exact they are.
std::string shownValues(const Figure &figure, const std::vector<double> &values) {
    // Returning here keeps the median and the dereferenced iterators below away from an empty
    // list; the table cell is then blank.
    if (values.empty()) {
        return "";
    }
    std::string text = shown(figure, median(values));
    // With a single value the range would only repeat the median, so it is left out.
    if (!figure.countedBy.empty() && values.size() > 1) {
        const auto [lowest, highest] = std::minmax_element(values.begin(), values.end());
        text += " (" + shown(figure, *lowest) + " to " + shown(figure, *highest) + ")";
    }
    return text;
}

// Fills the table's last column. A ratio is taken pair by pair and the median of the ratios shown,
// not the ratio of the medians. For cubeswarm 10, 30, 20 and baseline 10, 10, 20 the ratios are 1,
// 3, 1 and their median is 1, where the medians alone would give 20 / 10 = 2.
std::string againstBaseline(const Figure &figure) {
    char text[96];
    switch (figure.against) {
    case AgainstBaseline::ratio: {
        std::vector<double> ratios;
        // Value i of one program belongs with value i of the other, so the lists must be in the
        // same order. Values beyond the shorter list have no partner and are dropped.
        for (size_t i = 0; i < figure.cubeswarm.size() && i < figure.baseline.size(); ++i) {
            ratios.push_back(figure.cubeswarm[i] / figure.baseline[i]);
        }
        // Both iterators are dereferenced below, so a figure compared by ratio needs at least one
        // value from each program.
        const auto [lowest, highest] = std::minmax_element(ratios.begin(), ratios.end());
        // Exact figures are held to limits as small as 0.001: a ratio of 1.0010 shows its
        // deviation with four decimals and would read 1.00 with two.
        const int decimals = figure.exact ? 4 : 2;
        std::snprintf(text, sizeof text, "%.*f × (%.*f to %.*f)", decimals, median(ratios),
                      decimals, *lowest, decimals, *highest);
        return text;
    }
    case AgainstBaseline::difference:
        // Subtracts in the figure's own unit and scales afterwards. Medians of 3000000 and 1000000
        // with a shownUnit of 1000000 and one decimal give "+2.0"; the sign is printed for gains
        // too.
        std::snprintf(text, sizeof text, "%+.*f", figure.decimals,
                      (median(figure.cubeswarm) - median(figure.baseline)) / figure.shownUnit);
        return text;
    case AgainstBaseline::none:
        return figure.note;
    }
    return "";
}

// The switch has no default, so a compiler can warn when a new verdict is added without a name
// here. The return after it serves only values outside the enumeration.
const char *verdictName(Verdict verdict) {
    switch (verdict) {
    case Verdict::pass:
        return "PASS";
    case Verdict::fail:
        return "FAIL";
    case Verdict::notJudged:
        return "NOT JUDGED";
    }
    return "";
}

} // namespace

// Gives the same two targets in the same order with or without a counter, so the report keeps its
// lines. The counter is dereferenced only after the null check.
std::vector<Judgement> judgeCounts(const std::vector<Figure> &figures, const Counter *counter,
                                   const std::string &noCounter) {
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
        // The order of these tests matters: `comparison` may be dereferenced only once it is known
        // to hold a value. A specific reason from the comparison goes before the general one.
        const std::string why = !comparison ? noPrevious
                                : comparison->countsNotCompared.empty()
                                    ? "no exact figure in both records"
                                    : comparison->countsNotCompared;
        return {Verdict::notJudged, changeLine() + byCounter(*counter) + ": " + why};
    }
    const FigureChange &largest = *comparison->largestExact;
    char change[32];
    std::snprintf(change, sizeof change, "%+.3f %%", 100 * largest.change);
    // The size of the change counts, not its direction: -0.006 is printed as "-0.600 %" and fails
    // the limit of 0.005, although the program got cheaper. Exactly 0.005 passes.
    return judged(std::fabs(largest.change) <= changeLimit,
                  changeLine() + byCounter(*counter) + ": largest change " + change + " (" +
                      largest.program + ", " + largest.figure + ")");
}

// A missed target outranks a missing counter. A target left unjudged although there is a counter,
// such as the change when there is no previous record, does not alter the status: it is still 0 if
// nothing failed.
int exitStatus(const std::vector<Judgement> &judgements, const Counter *counter) {
    if (std::any_of(judgements.begin(), judgements.end(), [](const Judgement &judgement) {
            return judgement.verdict == Verdict::fail;
        })) {
        return 2;
    }
    return counter == nullptr ? 3 : 0;
}

void printMethod(const CounterChoice &counting, std::size_t lanes,
                 const std::vector<std::string> &leftOut) {
    // Borrowed from `counting`, which keeps ownership; null means that no counter could be had,
    // and the plan is then not touched.
    const Counter *counter = counting.counter.get();
    if (counter != nullptr) {
        std::printf("Counted by %s: %s.\n", counter->name().c_str(), counter->detail().c_str());
    } else {
        std::printf("No counter: nothing is counted.\n");
    }
    for (const std::string &why : counting.passedOver) {
        std::printf("Not counted by %s.\n", why.c_str());
    }
    if (counter != nullptr) {
        const CountingPlan &plan = counter->plan();
        // The arguments must stay in the order of the conversions, with plan.pairs passed three
        // times. The temporary strings behind c_str() live until the whole printf call has ended.
        std::printf("Exact work: instructions with llvmpipe drawing in the calling thread, per "
                    "frame from runs of %s frames (%s at %s), %d pairs per window size; "
                    "start-up from runs of one frame, %d pairs; the model's calls from runs of "
                    "%s calls, %d of each; %zu run%s at a time. Medians with their range.\n",
                    lengths(plan.frames).c_str(), lengths(plan.framesAtSmallestSize).c_str(),
                    sizeLabel(sizes[0]).c_str(), plan.pairs, plan.pairs,
                    lengths(plan.motionCalls).c_str(), plan.pairs, lanes, lanes == 1 ? "" : "s");
        // An empty reason means that this counter can count threads as they run.
        if (counter->whyNoThreadedCounts().empty()) {
            std::printf("Default threads: the same count with llvmpipe's rasteriser threads, all "
                        "threads counted, from runs of %s frames, %d pairs per window size.\n",
                        lengths(defaultThreadRuns).c_str(), defaultThreadPairs);
        }
    }
    // Printed without regard to the counter, since timed turns need none. The casts give %lld the
    // exact type it expects, whatever type the durations count in.
    std::printf("Timed turns: %d pairs per window size, frames and the CPU time of every thread "
                "counted for %lld s per turn after %lld s, with llvmpipe's default threads.\n",
                timedPairsPerSize, static_cast<long long>(countTime.count()),
                static_cast<long long>(settleTime.count()));
    for (const std::string &what : leftOut) {
        std::printf("Left out: %s.\n", what.c_str());
    }
    std::printf("\n");
}

// Writes a Markdown table, whose last three columns are aligned right. A program without values
// gets a blank cell, so each row keeps its five columns.
void printTable(const std::vector<Figure> &figures) {
    std::printf("| measure | counted by | cubeswarm | baseline | cubeswarm against baseline |\n");
    std::printf("|---|---|---:|---:|---:|\n");
    for (const Figure &figure : figures) {
        std::printf("| %s | %s | %s | %s | %s |\n", figure.label.c_str(),
                    figure.countedBy.empty() ? "-" : figure.countedBy.c_str(),
                    shownValues(figure, figure.cubeswarm).c_str(),
                    shownValues(figure, figure.baseline).c_str(), againstBaseline(figure).c_str());
    }
}

void printChanges(const RecordComparison &comparison, const json &previous, const json &current,
                  const std::string &previousPath) {
    std::printf("\nChange against %s (%s):\n\n", previousPath.c_str(),
                previous.value("date", "undated").c_str());
    // Any difference between the two machine entries brings up this note, not only one in the two
    // values printed, so those may well look the same as today's.
    if (previous.value("machine", json::object()) != current["machine"]) {
        std::printf("(the previous record names another machine or other software: %s, %s)\n\n",
                    previous["machine"].value("cpu", "?").c_str(),
                    previous["machine"].value("gl_version", "?").c_str());
    }
    if (!comparison.countsNotCompared.empty()) {
        std::printf("(%s)\n\n", comparison.countsNotCompared.c_str());
    }
    const std::string beyond = " (more than " + percentLimit(changeLimit) + ")";
    std::printf("| figure | program | previous | now | change |\n");
    std::printf("|---|---|---:|---:|---:|\n");
    for (const FigureChange &change : comparison.changes) {
        // Only exact figures are flagged. The test is the reverse of the one in judgeChange, so a
        // change of exactly the limit is neither flagged here nor failed there.
        const bool flagged = change.exact && std::fabs(change.change) > changeLimit;
        std::printf("| %s | %s | %s | %s | %+.3f %%%s |\n", change.figure.c_str(),
                    change.program.c_str(), change.was.c_str(), change.is.c_str(),
                    100 * change.change, flagged ? beyond.c_str() : "");
    }
}

void printJudgements(const std::vector<Judgement> &judgements) {
    std::printf("\n");
    for (const Judgement &judgement : judgements) {
        std::printf("%s %s\n", verdictName(judgement.verdict), judgement.line.c_str());
    }
}
