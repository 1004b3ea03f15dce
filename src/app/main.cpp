// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// cubeswarm: ten lit green cubes weave about a point that follows the mouse pointer.
// The controls are in input/input.cpp, beside the code that acts on them. The
// program takes no options of its own; GLUT consumes the ones it knows (such
// as -display), and the program's name becomes the window title.

#include <GL/glut.h>

#include "app/app.h"
#include "input/input.h"
#include "render/render.h"
#include "swarm/swarm.h"

int main(int argc, char **argv) {
    openWindow(argc, argv);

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
