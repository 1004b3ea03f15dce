// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// A file or directory of the test's own under the temporary directory,
// removed with all it holds when the test is done with it.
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

class TemporaryDirectory {
public:
    // Creates an empty directory, readable only by its owner, whose name
    // contains `tag`.
    explicit TemporaryDirectory(const std::string &tag);
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory &) = delete;
    TemporaryDirectory &operator=(const TemporaryDirectory &) = delete;

    const std::string &path() const { return path_; }

private:
    std::string path_;
};
