// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// GLUT, as the web build gives it: the subset the program calls, on the
// page's canvas (glut.cpp). The page (page.js) hands it the browser's events
// and frames; a frame runs the idle callback once and then, if a redraw has
// been requested, the display callback once.
#pragma once

#include <GL/gl.h>
#include <GL/glu.h>

constexpr unsigned int GLUT_RGB = 0;
constexpr unsigned int GLUT_DOUBLE = 2;
constexpr unsigned int GLUT_DEPTH = 16;

// The special channel's codes, GLUT's own.
constexpr int GLUT_KEY_F1 = 1;
constexpr int GLUT_KEY_F2 = 2;
constexpr int GLUT_KEY_F3 = 3;
constexpr int GLUT_KEY_F4 = 4;
constexpr int GLUT_KEY_F5 = 5;
constexpr int GLUT_KEY_F6 = 6;
constexpr int GLUT_KEY_F7 = 7;
constexpr int GLUT_KEY_F8 = 8;
constexpr int GLUT_KEY_F9 = 9;
constexpr int GLUT_KEY_F10 = 10;
constexpr int GLUT_KEY_F11 = 11;
constexpr int GLUT_KEY_F12 = 12;
constexpr int GLUT_KEY_LEFT = 100;
constexpr int GLUT_KEY_UP = 101;
constexpr int GLUT_KEY_RIGHT = 102;
constexpr int GLUT_KEY_DOWN = 103;
constexpr int GLUT_KEY_PAGE_UP = 104;
constexpr int GLUT_KEY_PAGE_DOWN = 105;
constexpr int GLUT_KEY_HOME = 106;
constexpr int GLUT_KEY_END = 107;
constexpr int GLUT_KEY_INSERT = 108;

// The page gives no command line to take options from.
void glutInit(int *argc, char **argv);
// GLUT_DEPTH asks the canvas for a depth buffer; the canvas is always
// double-buffered RGB.
void glutInitDisplayMode(unsigned int mode);
// The canvas sits where the page puts it.
void glutInitWindowPosition(int x, int y);
// The canvas's size in pixels, set when the window is created.
void glutInitWindowSize(int width, int height);
// Titles the page, sizes the canvas (id "canvas") and makes a WebGL 1
// context on it current. Where the browser offers no WebGL, none is current
// and the result is 0, else 1.
int glutCreateWindow(const char *title);
void glutDisplayFunc(void (*callback)());
// Called once, with the canvas's size, as the main loop starts: the canvas
// keeps its size, however the page scales it.
void glutReshapeFunc(void (*callback)(int width, int height));
void glutKeyboardFunc(void (*callback)(unsigned char key, int x, int y));
void glutSpecialFunc(void (*callback)(int key, int x, int y));
// Pointer movement over the canvas with no button held, and a touch moving
// over it, in canvas pixels.
void glutPassiveMotionFunc(void (*callback)(int x, int y));
void glutIdleFunc(void (*callback)());
// Hands the program to the page, which calls it on each event and frame;
// main does not return.
void glutMainLoop();
void glutPostRedisplay();
// The browser shows the canvas when the frame's call returns.
void glutSwapBuffers();
using fixed_function::glutSolidCube;
