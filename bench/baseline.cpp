// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The floor for cubeswarm's frame rate: the same window, display mode, position,
// size and projection, but each frame only clears the colour and depth buffers
// and swaps.
#include <GL/gl.h>
#include <GL/glut.h>

#include "app/app.h"
#include "render/render.h"

namespace {

void clearAndSwap() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glutSwapBuffers();
}

} // namespace

int main(int argc, char **argv) {
    openWindow(argc, argv);

    glutReshapeFunc(reshape); // cubeswarm's own projection
    glutIdleFunc(glutPostRedisplay);
    glutDisplayFunc(clearAndSwap);

    glutMainLoop();
    return 0;
}
