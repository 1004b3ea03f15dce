// SPDX-FileCopyrightText: 2026 The swarm developers
// SPDX-License-Identifier: MIT
#include "input.h"

#include <GL/glut.h>

#include <cstdlib>

#include "swarm/swarm.h"

namespace {

constexpr int escapeKey = 27;

} // namespace

void handleKey(int key) {
    if (key == escapeKey) {
        std::exit(EXIT_SUCCESS);
    }
    if (key == 'f') {
        glutPostRedisplay();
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
