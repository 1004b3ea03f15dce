// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
#include "app.h"

#include <GL/freeglut.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "failure.h"
#include "swarm/swarm.h"
#include "window_system.h"

namespace {

const char *programName; // the window title, and the name GLUT's messages carry

const char *windowTitle(int argc, char **argv) {
    return argc > 0 && argv[0] != nullptr && argv[0][0] != '\0' ? argv[0] : "cubeswarm";
}

void endOnGlutError(const char *format, va_list arguments) {
    char message[1024]; // GLUT's messages are a line; a longer one is cut
    std::vsnprintf(message, sizeof message, format, arguments);
    endWith(std::string("freeglut (") + programName + "): " + message);
}

} // namespace

void openWindow(int &argc, char **argv) {
    programName = windowTitle(argc, argv);
    ignoreOtherSystemsSettings();
    watchTheWindowSystem();
    glutInitErrorFunc(endOnGlutError);
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_DEPTH | GLUT_RGB);
    // Set after glutInit, so they override any -geometry GLUT was given.
    glutInitWindowPosition(0, 0);
    glutInitWindowSize(windowWidth, windowHeight);
    glutCreateWindow(programName);
    watchTheWindow();
}

void idle() {
    endIfTheWindowIsGone();
    advanceSwarm();
    glutPostRedisplay();
}
