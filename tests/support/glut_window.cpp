// SPDX-FileCopyrightText: 2026 The swarm developers
// SPDX-License-Identifier: MIT
#include "glut_window.h"

#include <GL/glut.h>

#include <cstdlib>

#include "virtual_display.h"

void openGlutWindow() {
    // Being static, the server starts on the first call and outlives it, as the window needs;
    // later calls return early.
    static VirtualDisplay server;
    static bool open = false;
    if (open) {
        return;
    }
    // Must come before glutInit, which connects to the display named here.
    setenv("DISPLAY", server.name().c_str(), 1);
    int argc = 1;
    char name[] = "swarm-test";
    char *argv[] = {name, nullptr};
    createProgramWindow(argc, argv, name);
    open = true;
}

void createProgramWindow(int &argc, char **argv, const char *title) {
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_DEPTH | GLUT_RGB);
    glutInitWindowPosition(0, 0);
    // Position and size apply only to windows created afterwards.
    glutInitWindowSize(windowWidth, windowHeight);
    glutCreateWindow(title);
}
