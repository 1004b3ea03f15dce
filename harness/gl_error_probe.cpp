// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// Preloaded into the real program (LD_PRELOAD) to see OpenGL errors from
// outside it: every buffer swap first drains glGetError, so an error raised
// anywhere since the previous swap (set-up, reshape, drawing) is seen before the
// next frame, and the program, which never reads the error flag itself,
// behaves as it does without the probe.
//
// Its log, as gl_error_log.h lays it out, receives "checking" at the first
// swap, which shows that the probe is in place, and "error 0x0500" (the code
// in hex) for every error seen.
#include <GL/gl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "gl_error_log.h"
#include "swap_hook.h"

namespace {

int openLog() {
    const int fd = openProbeLog(glErrorLogVariable);
    if (fd >= 0) {
        (void)!write(fd, glErrorLogChecking, std::strlen(glErrorLogChecking));
    }
    return fd;
}

void logErrors() {
    static const int log = openLog();
    // A lost context may report an error at every call: a few per frame are
    // enough to show that something went wrong.
    for (int i = 0; i < 8; ++i) {
        const GLenum error = glGetError();
        if (error == GL_NO_ERROR) {
            return;
        }
        char line[32];
        const int length = std::snprintf(line, sizeof line, glErrorLineFormat, error);
        if (log >= 0 && length > 0) {
            (void)!write(log, line, static_cast<size_t>(length));
        }
    }
}

} // namespace

void atSwap(SwapBuffers present, Display *display, GLXDrawable drawable) {
    logErrors();
    present(display, drawable);
}
