// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The renderer: fixed OpenGL state, the projection, and one frame of the swarm.
//
// It only reads the swarm record; the window and its context belong to GLUT.
#pragma once

// Sets the clear colour, material, lights and fixed pipeline state. Needs the
// window's context, and must run under the identity modelview matrix so that
// the lights stay fixed relative to the viewer.
void initScene();
// GLUT reshape callback: viewport and a 70 degree perspective for the new size.
void reshape(int width, int height);
// GLUT display callback: draws every member from the swarm record and swaps.
void display();
