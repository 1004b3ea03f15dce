// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
#include "input.h"

#include <GL/glut.h>

#include <cstdlib>

#include "swarm/swarm.h"

namespace {

// The key bindings, complete: every key not handled below does nothing.
//   move the pointer (no button held)   the swarm follows it
//   Escape                              quit at once, exit status 0
//   f, arrow keys                       request a redraw
// The two channels are separate: 'f' (102) is GLUT_KEY_RIGHT on the special one.
constexpr int escapeKey = 27;

} // namespace

void handleKey(int key) {
    switch (key) {
    case escapeKey:
        std::exit(EXIT_SUCCESS);
    case 'f':
        glutPostRedisplay();
        break;
    default:
        break;
    }
}

void handleSpecialKey(int key) {
    switch (key) {
    case GLUT_KEY_LEFT:
    case GLUT_KEY_UP:
    case GLUT_KEY_RIGHT:
    case GLUT_KEY_DOWN:
        glutPostRedisplay();
        break;
    default:
        break;
    }
}

void keyboard(unsigned char key, int /*x*/, int /*y*/) { handleKey(key); }

void special(int key, int /*x*/, int /*y*/) { handleSpecialKey(key); }

void passiveMotion(int x, int y) { setPointer(x, y); }
