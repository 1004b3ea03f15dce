// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The scene drawn by the web build, on its page's canvas: it draws the frame
// once, writes the state it drew as one line on the console, and hands the
// page to the main loop with nothing more to draw, so that the canvas keeps
// showing the frame.
#include <GL/glut.h>

#include <cstdio>

#include "lighting_scene.h"

int main(int argc, char **argv) {
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(sceneWidth, sceneHeight);
    glutCreateWindow("lighting-scene");
    drawScene();
    std::puts(sceneState().c_str());
    glutMainLoop();
    return 0;
}
