// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// Preloaded into the real program (LD_PRELOAD) to report the view each frame
// is drawn with: at every buffer swap it appends the viewport's width and
// height and the projection matrix's first two diagonal elements, in
// hexadecimal ("%a", exact), as one line to its log (view_log.h).
// For a perspective projection those two are cot(fovy / 2) / aspect and
// cot(fovy / 2). It only reads OpenGL state, then presents the frame.
#include <GL/gl.h>
#include <unistd.h>

#include <cstdio>

#include "swap_hook.h"
#include "view_log.h"

void atSwap(SwapBuffers present, Display *display, GLXDrawable drawable) {
    static const int log = openProbeLog(viewLogVariable);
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
    present(display, drawable);
}
