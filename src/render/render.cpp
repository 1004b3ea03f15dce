// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
#include "render.h"

#include <GL/glut.h>

#include "swarm/swarm.h"

void initScene() {
    const GLfloat green[] = {0.0f, 1.0f, 0.0f, 1.0f};
    const GLfloat white[] = {1.0f, 1.0f, 1.0f, 1.0f};
    const GLfloat grey[] = {0.5f, 0.5f, 0.5f, 1.0f};
    const GLfloat light0Position[] = {0.0f, 10.0f, 0.0f, 1.0f};
    const GLfloat light1Position[] = {-10.0f, -10.0f, -10.0f, 1.0f};
    const GLfloat light2Position[] = {0.0f, -10.0f, 10.0f, 1.0f};

    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, green);
    glMaterialfv(GL_FRONT, GL_SPECULAR, white);
    glMaterialf(GL_FRONT, GL_SHININESS, 50.0f);
    glLightfv(GL_LIGHT0, GL_AMBIENT, grey);
    glLightfv(GL_LIGHT2, GL_SPECULAR, white);
    glLightfv(GL_LIGHT0, GL_POSITION, light0Position);
    // Light 1 is given a position only: it keeps OpenGL's initial black
    // colours, so although enabled it lights nothing.
    glLightfv(GL_LIGHT1, GL_POSITION, light1Position);
    glLightfv(GL_LIGHT2, GL_POSITION, light2Position);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    glEnable(GL_LIGHT2);
    glDepthFunc(GL_LESS);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_AUTO_NORMAL); // only evaluators use it; the cube brings its own normals
    glEnable(GL_NORMALIZE);
    glShadeModel(GL_SMOOTH);
    glDrawBuffer(GL_BACK);
}

void reshape(int width, int height) {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A minimised window reports a height of 0; an aspect from a height of 1
    // keeps the projection finite until it is restored.
    const int aspectHeight = height == 0 ? 1 : height;
    gluPerspective(70.0, static_cast<double>(width) / aspectHeight, 3.0, 70.0);
    glMatrixMode(GL_MODELVIEW); // display relies on this being the current mode
    glLoadIdentity();
}

void display() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glTranslated(0.0, 0.0, -50.0); // the camera looks at the plane z = 0
    for (int i = 0; i < SWARM_SIZE; ++i) {
        glPushMatrix();
        // The pointer frame grows downwards and sits 60 left, 40 up of the world origin.
        glTranslatef(swarm.memberX[i] - 60.0f, 40.0f - swarm.memberY[i], 0.0f);
        glRotatef(swarm.tiltX[i], 1.0f, 0.0f, 0.0f);
        glRotatef(swarm.tiltY[i], 0.0f, 1.0f, 0.0f);
        glRotatef(swarm.tiltZ[i], 0.0f, 0.0f, 1.0f);
        glutSolidCube(0.3);
        glPopMatrix();
    }
    glutSwapBuffers();
}
