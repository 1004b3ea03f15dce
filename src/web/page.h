// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// What the page's script (page.js) calls in the program, as Module._<name>:
// every call from the browser into it, so that the page alone decides what a
// call that ends the program leaves behind.
#pragma once

extern "C" {
// One frame: the idle callback, then the display callback if a redraw has been requested.
void cubeswarmFrame();
// The browser gave back the WebGL context it had taken away: the GL state
// the program set up is made again in it, and the next frame is drawn.
void cubeswarmContextRestored();
// The pointer moved over the canvas with no button held, or a touch moved over
// it, to `across` of the canvas's shown width from its left edge and `down`
// of its height from its top (0 to 1).
void cubeswarmPointerMoved(double across, double down);
// A key pressed, by the browser's name for it (KeyboardEvent.key), which GLUT
// passes on its ordinary channel (a character) or special one (GLUT_KEY_*),
// or not at all.
void cubeswarmKeyPressed(const char *name);
}
