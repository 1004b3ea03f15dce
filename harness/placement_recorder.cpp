// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// Preloaded into the real program (LD_PRELOAD) to record, frame by frame, the
// placements it draws: the x and y of every glTranslatef since the previous
// buffer swap, written as one line of hexadecimal floats ("%a", exact) to its
// log (placement_log.h) at each swap. Calls are passed on
// unchanged, so the program draws as it does without the recorder.
#include <GL/gl.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "placement_log.h"
#include "swap_hook.h"

namespace {

using Translate = void (*)(GLfloat, GLfloat, GLfloat);

std::string currentFrame; // the placements since the last swap

} // namespace

extern "C" void glTranslatef(GLfloat x, GLfloat y, GLfloat z) {
    static const auto next = reinterpret_cast<Translate>(dlsym(RTLD_NEXT, "glTranslatef"));
    char placement[64];
    std::snprintf(placement, sizeof placement, placementFormat, static_cast<double>(x),
                  static_cast<double>(y));
    currentFrame += placement;
    next(x, y, z);
}

void atSwap(SwapBuffers present, Display *display, GLXDrawable drawable) {
    static const int log = openProbeLog(placementLogVariable);
    currentFrame += '\n';
    if (log >= 0) {
        (void)!write(log, currentFrame.data(), currentFrame.size());
    }
    currentFrame.clear();
    present(display, drawable);
}
