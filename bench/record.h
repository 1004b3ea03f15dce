// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The JSON record of a run: the date, the machine, the counter, the settings,
// and every figure with its median, range and values.
#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

class Counter;
struct Figure;
struct Machine;

nlohmann::json makeRecord(const Machine &machine, const Counter *counter, std::size_t lanes,
                          const std::vector<Figure> &figures);
// The record at `path`, or none if there is no file there; fails if the file
// is not a record.
std::optional<nlohmann::json> readRecord(const std::string &path);
void writeRecord(const nlohmann::json &record, const std::string &path);

// The counter a record's counts were made by, "" for none.
std::string recordCounter(const nlohmann::json &record);
