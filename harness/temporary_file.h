// SPDX-FileCopyrightText: 2026 The swarm developers
// SPDX-License-Identifier: MIT
// A file of the test's own under the temporary directory, removed when the
// test is done with it.
#pragma once

#include <string>

class TemporaryFile {
public:
    // Creates an empty file whose name contains `tag`.
    explicit TemporaryFile(const std::string &tag);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;

    const std::string &path() const { return path_; }
    std::string contents() const;

private:
    std::string path_;
};
