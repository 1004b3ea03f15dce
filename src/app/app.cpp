// SPDX-FileCopyrightText: 2026 The swarm developers
// SPDX-License-Identifier: MIT
#include "app.h"

#include <GL/glut.h>

#include "swarm/swarm.h"

namespace {

const char *windowTitle(int argc, char **argv) {
    return argc > 0 && argv[0] != nullptr && argv[0][0] != '\0' ? argv[0] : "swarm";
}

} // namespace

void openWindow(int &argc, char **argv) {
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_DEPTH | GLUT_RGB);
    // Set after glutInit, so they override any -geometry GLUT was given.
    glutInitWindowPosition(0, 0);
    glutInitWindowSize(windowWidth, windowHeight);
    glutCreateWindow(windowTitle(argc, argv));
}

void idle() {
    advanceSwarm();
    glutPostRedisplay();
}
