// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// What the run prints on standard output: how it counted, the table, the
// changes against the previous record, and one line per target. Each target
// is judged PASS, FAIL or NOT JUDGED (when the figures it needs could not be
// had), and the judgements give the exit status.
#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

class Counter;
struct CounterChoice;
struct Figure;
struct RecordComparison;

// ---- The targets.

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

// ---- What is printed.

// The counter and why the others were passed over, how each kind of run went,
// and what was left out (`leftOut`) and why.
void printMethod(const CounterChoice &counting, std::size_t lanes,
                 const std::vector<std::string> &leftOut);
void printTable(const std::vector<Figure> &figures);
void printChanges(const RecordComparison &comparison, const nlohmann::json &previous,
                  const nlohmann::json &current, const std::string &previousPath);
void printJudgements(const std::vector<Judgement> &judgements);
