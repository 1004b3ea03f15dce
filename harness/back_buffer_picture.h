// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The picture a program is about to show: its back buffer, as large as the
// viewport, written out as a binary PPM (P6, 8 bits per channel, top row
// first). Header-only, since the probes, preloaded into the program, and the
// tests' own programs each build it in.
#pragma once

#include <GL/gl.h>

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

// Writes the current context's back buffer to `path`, leaving the read
// buffer and the pack alignment as they were; false if it cannot.
inline bool writeBackBufferPicture(const std::string &path) {
    GLint viewport[4] = {};
    GLint readBuffer = GL_BACK;
    GLint packAlignment = 4;
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    const int width = viewport[2];
    const int height = viewport[3];
    const auto row = static_cast<std::size_t>(width) * 3;
    std::vector<unsigned char> pixels(row * static_cast<std::size_t>(height));
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    glReadBuffer(static_cast<GLenum>(readBuffer));

    std::FILE *file = std::fopen(path.c_str(), "wbe");
    if (file == nullptr) {
        return false;
    }
    bool written = std::fprintf(file, "P6\n%d %d\n255\n", width, height) > 0;
    for (int y = height - 1; written && y >= 0; --y) { // OpenGL's rows go upwards
        written = std::fwrite(&pixels[row * static_cast<std::size_t>(y)], 1, row, file) == row;
    }
    return std::fclose(file) == 0 && written;
}
