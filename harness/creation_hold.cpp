// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// Preloaded into the real program (LD_PRELOAD) to hold it inside the creation
// of its window: GLUT makes the new window's context current there, and the
// first time it does, the program stops itself (SIGSTOP) just before the call.
// A test can then end the X server, continue the program, and so make certain
// that the connection is found lost inside the GLX call.
#include <GL/glx.h>
#include <dlfcn.h>

#include <csignal>

namespace {

using MakeContextCurrent = Bool (*)(Display *, GLXDrawable, GLXDrawable, GLXContext);

} // namespace

extern "C" Bool glXMakeContextCurrent(Display *display, GLXDrawable draw, GLXDrawable read,
                                      GLXContext context) {
    static const auto next =
        reinterpret_cast<MakeContextCurrent>(dlsym(RTLD_NEXT, "glXMakeContextCurrent"));
    static bool held = false;
    if (!held) {
        held = true;
        std::raise(SIGSTOP);
    }
    return next(display, draw, read, context);
}
