// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The one glXSwapBuffers that the preloaded probes take over (swap_hook.cpp,
// built into each probe by add_probe's AT_SWAP). GLUT presents every frame
// through it; the hook hands each swap to the probe's atSwap, which does its
// work before or after it presents the frame.
#pragma once

#include <GL/glx.h>

// Presents a frame: the glXSwapBuffers the probe took over.
using SwapBuffers = void (*)(Display *, GLXDrawable);

// Defined by each probe: its work at one buffer swap, which presents the frame
// by calling `present(display, drawable)` once.
void atSwap(SwapBuffers present, Display *display, GLXDrawable drawable);

// The file named by the environment variable `variable`, opened for
// appending (created if need be); -1 if the variable is unset or the file
// cannot be opened.
int openProbeLog(const char *variable);
