// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// What the run prints on standard output: how it counted, the table, the
// changes against the previous record, and one line per target.
#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

struct CounterChoice;
struct Figure;
struct Judgement;
struct Measurements;
struct RecordComparison;

// The counter and why the others were passed over, how each kind of run went,
// and what was left out and why.
void printMethod(const CounterChoice &counting, std::size_t lanes,
                 const Measurements &measurements);
void printTable(const std::vector<Figure> &figures);
void printChanges(const RecordComparison &comparison, const nlohmann::json &previous,
                  const nlohmann::json &current, const std::string &previousPath);
void printJudgements(const std::vector<Judgement> &judgements);
