// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
#include "temporary_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "set_up_failure.h"

TemporaryFile::TemporaryFile(const std::string &tag)
    : path_(std::string(P_tmpdir) + "/swarm-test-" + tag + "-XXXXXX") {
    // mkstemp writes the unique name over the X's in place, so path_ must be a writable buffer and
    // holds the real name afterwards.
    const int fd = mkstemp(path_.data());
    if (fd < 0) {
        throw SetUpFailure("cannot create " + path_ + ": " + std::strerror(errno));
    }
    // Only the name is kept; users open the file by its path.
    close(fd);
}

TemporaryFile::~TemporaryFile() { std::remove(path_.c_str()); }

std::string TemporaryFile::contents() const {
    // Opened afresh at each call, so it shows what other processes have written since. A file that
    // cannot be opened reads as empty.
    std::ifstream in(path_, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TemporaryDirectory::TemporaryDirectory(const std::string &tag)
    : path_(std::string(P_tmpdir) + "/swarm-test-" + tag + "-XXXXXX") {
    if (mkdtemp(path_.data()) == nullptr) {
        throw SetUpFailure("cannot create " + path_ + ": " + std::strerror(errno));
    }
}

TemporaryDirectory::~TemporaryDirectory() {
    // With an error code remove_all reports failures there instead of throwing them out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}
