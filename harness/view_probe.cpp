// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// Preloaded into the real program (LD_PRELOAD) to report the view each frame
// is drawn with: at every buffer swap it appends the viewport's width and
// height and the projection matrix's first two diagonal elements, in
// hexadecimal ("%a", exact), as one line to its log (view_log.h).
// For a perspective projection those two are cot(fovy / 2) / aspect and
// cot(fovy / 2). It only reads OpenGL state, then passes the swap on.
#include <GL/gl.h>
#include <GL/glx.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "view_log.h"

namespace {

using SwapBuffers = void (*)(Display *, GLXDrawable);

int openLog() {
    const char *path = std::getenv(viewLogVariable);
    return path == nullptr ? -1 : open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
}

} // namespace

extern "C" void glXSwapBuffers(Display *display, GLXDrawable drawable) {
    static const auto next = reinterpret_cast<SwapBuffers>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    static const int log = openLog();
    GLint viewport[4] = {};
    GLfloat projection[16] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    char line[128];
    const int length =
        std::snprintf(line, sizeof line, viewLineFormat, viewport[2], viewport[3],
                      static_cast<double>(projection[0]), static_cast<double>(projection[5]));
    if (log >= 0 && length > 0) {
        (void)!write(log, line, static_cast<size_t>(length));
    }
    next(display, drawable);
}
