// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The targets the run checks, each judged PASS, FAIL or NOT JUDGED (when the
// figures it needs could not be had), and the exit status they give.
#pragma once

#include <optional>
#include <string>
#include <vector>

class Counter;
struct Figure;
struct RecordComparison;

enum class Verdict { pass, fail, notJudged };

struct Judgement {
    Verdict verdict;
    std::string line; // what was checked, by which counter, and what was found
};

// The motion step's share of a frame, and the exact figures' repeatability.
// `noCounter` says why there is no counter, where there is none.
std::vector<Judgement> judgeCounts(const std::vector<Figure> &figures, const Counter *counter,
                                   const std::string &noCounter);
// The exact figures against the previous record's, when it is from the same
// counter; `comparison` is empty when there is no previous record, and
// `noPrevious` then says so.
Judgement judgeChange(const std::optional<RecordComparison> &comparison,
                      const std::string &noPrevious, const Counter *counter,
                      const std::string &noCounter);

// 0 when every target is met, 2 when one is missed, 3 when there is no
// counter, so that no exact target could be judged.
int exitStatus(const std::vector<Judgement> &judgements, const Counter *counter);
