// SPDX-FileCopyrightText: 2026 The swarm developers
// SPDX-License-Identifier: MIT
// swarm: ten lit green cubes weave about a point that follows the mouse pointer.
//
// Controls:
//   move the pointer (no button held)   the swarm follows it
//   Escape                              quit (exit status 0)
//   f, arrow keys                       request a redraw
// Every other key does nothing. The program takes no options of its own; GLUT
// consumes the ones it knows (such as -display), and the program's name
// becomes the window title.

#include <GL/glut.h>

#include <csignal>

#include "input/input.h"
#include "render/render.h"
#include "swarm/swarm.h"

namespace {

// One motion step per pass of the event loop, then the next frame.
void idle() {
    advanceSwarm();
    glutPostRedisplay();
}

const char *windowTitle(int argc, char **argv) {
    return argc > 0 && argv[0] != nullptr && argv[0][0] != '\0' ? argv[0] : "swarm";
}

} // namespace

int main(int argc, char **argv) {
    // A write to an X connection the server has just closed then fails with
    // EPIPE, and Xlib's lost-connection handler reports it and exits with
    // status 1, instead of SIGPIPE killing the process.
    std::signal(SIGPIPE, SIG_IGN);
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_DEPTH | GLUT_RGB);
    // Set after glutInit, so they override any -geometry GLUT was given.
    glutInitWindowPosition(0, 0);
    glutInitWindowSize(1280, 1024);
    glutCreateWindow(windowTitle(argc, argv));

    initScene(); // needs the context, and the identity modelview for the lights
    seedSwarm();

    glutReshapeFunc(reshape);
    glutKeyboardFunc(keyboard);
    glutSpecialFunc(special);
    glutPassiveMotionFunc(passiveMotion);
    glutIdleFunc(idle);
    glutDisplayFunc(display);

    glutMainLoop();
    return 0;
}
