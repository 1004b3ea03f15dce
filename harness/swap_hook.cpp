// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
#include "swap_hook.h"

#include <dlfcn.h>
#include <fcntl.h>

#include <cstdlib>

extern "C" void glXSwapBuffers(Display *display, GLXDrawable drawable) {
    // RTLD_NEXT searches the libraries after this one, so it finds the function being taken over
    // and not this hook. The static keeps that lookup to the first swap.
    static const auto next = reinterpret_cast<SwapBuffers>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    atSwap(next, display, drawable);
}

int openProbeLog(const char *variable) {
    const char *path = std::getenv(variable);
    return path == nullptr ? -1 : open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
}
