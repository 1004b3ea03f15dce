// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
#include "redraw_counter.h"

namespace {
int requests = 0;
}

int redrawRequests() { return requests; }

// The linker gives the wrapped and real function their reserved names.
// NOLINTBEGIN(bugprone-reserved-identifier)
extern "C" {
void __real_glutPostRedisplay();
void __wrap_glutPostRedisplay() {
    ++requests;
    __real_glutPostRedisplay();
}
}
// NOLINTEND(bugprone-reserved-identifier)
