// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The picture a program is about to show: its back buffer, as large as the
// viewport, written out as a PNG (8-bit RGB) by libpng. Header-only, since the
// probes, preloaded into the program, and the tests' own programs each build
// it in, and link libpng.
#pragma once

#include <GL/gl.h>
#include <png.h>

#include <cstddef>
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

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    // OpenGL's rows go upwards, which libpng takes from a negative stride.
    const bool written = png_image_write_to_file(&image, path.c_str(), 0, pixels.data(),
                                                 -static_cast<png_int_32>(row), nullptr) != 0;
    png_image_free(&image);
    return written;
}
