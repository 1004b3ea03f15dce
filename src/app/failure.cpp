// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
#include "failure.h"

#include <cstdlib>

#include "window_system.h"

namespace {

// `text` with each control character and DEL written as an escape, so that a
// program name or display name, which may hold anything, keeps a message to
// one line and sends the terminal nothing to act on.
std::string escaped(const std::string &text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7f) {
            const char *const hex = "0123456789abcdef";
            out += {'\\', 'x', hex[byte >> 4], hex[byte & 0xf]};
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

void endWith(const std::string &text) {
    reportFailure(escaped(text));
    std::_Exit(1);
}
