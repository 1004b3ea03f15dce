// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The window system in a web browser: the window is the page's canvas and its
// WebGL context (src/web). The browser may offer no WebGL, or take the
// context away (a GPU reset, too many pages with one) and not give it back
// while the page waits for it (page.js): each ends the program with one
// line, which the page shows alone, in place of the canvas, and on the
// console.
#include "app/window_system.h"

#include <emscripten/html5.h>

#include <string>

#include "app/failure.h"

// A page's GLUT reads nothing from the environment.
void ignoreOtherSystemsSettings() {}

// A page has no connection to a display to lose.
void watchTheWindowSystem() {}

void watchTheWindow() {
    if (emscripten_webgl_get_current_context() == 0) {
        endWith("cubeswarm: this browser offers no WebGL");
    }
}

void endIfTheWindowIsGone() {
    if (emscripten_is_webgl_context_lost(emscripten_webgl_get_current_context()) != EM_FALSE) {
        endWith(
            "cubeswarm: the browser lost its WebGL context. Reload the page to start it again.");
    }
}
