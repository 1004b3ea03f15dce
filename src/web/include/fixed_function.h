// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The web build's fixed-function OpenGL: the subset the renderer calls, its
// GLU projection and GLUT's cube, drawn over WebGL 1 with a shader of its own
// that lights each vertex with OpenGL 1.x's equation (fixed_function.cpp).
//
// The functions live in a namespace of their own and reach the renderer
// through using-declarations in GL/gl.h: WebGL's own glClear, glEnable and the
// rest keep their C names for the implementation, which includes this header
// and not GL/gl.h. The constants are OpenGL's published values.
#pragma once

using GLenum = unsigned int;
using GLbitfield = unsigned int;
using GLint = int;
using GLsizei = int;
using GLfloat = float;
using GLclampf = float;
using GLdouble = double;

constexpr GLbitfield GL_DEPTH_BUFFER_BIT = 0x00000100;
constexpr GLbitfield GL_COLOR_BUFFER_BIT = 0x00004000;
constexpr GLenum GL_LESS = 0x0201;
constexpr GLenum GL_FRONT = 0x0404;
constexpr GLenum GL_BACK = 0x0405;
constexpr GLenum GL_FRONT_AND_BACK = 0x0408;
constexpr GLenum GL_LIGHTING = 0x0B50;
constexpr GLenum GL_DEPTH_TEST = 0x0B71;
constexpr GLenum GL_NORMALIZE = 0x0BA1;
constexpr GLenum GL_AUTO_NORMAL = 0x0D80;
constexpr GLenum GL_AMBIENT = 0x1200;
constexpr GLenum GL_DIFFUSE = 0x1201;
constexpr GLenum GL_SPECULAR = 0x1202;
constexpr GLenum GL_POSITION = 0x1203;
constexpr GLenum GL_EMISSION = 0x1600;
constexpr GLenum GL_SHININESS = 0x1601;
constexpr GLenum GL_MODELVIEW = 0x1700;
constexpr GLenum GL_PROJECTION = 0x1701;
constexpr GLenum GL_SMOOTH = 0x1D01;
constexpr GLenum GL_LIGHT0 = 0x4000;
constexpr GLenum GL_LIGHT1 = 0x4001;
constexpr GLenum GL_LIGHT2 = 0x4002;
constexpr GLenum GL_LIGHT3 = 0x4003;
constexpr GLenum GL_LIGHT4 = 0x4004;
constexpr GLenum GL_LIGHT5 = 0x4005;
constexpr GLenum GL_LIGHT6 = 0x4006;
constexpr GLenum GL_LIGHT7 = 0x4007;

namespace fixed_function {

// Builds the shader and the cube's buffers in the current WebGL context and
// gives the shader OpenGL's initial state (glutCreateWindow calls it).
void start();
// Makes the shader, the cube's buffers and WebGL's state again, from the
// state kept here, in the current context once the browser has given it back
// after taking it away: the program's scene goes on as it was set up.
void restart();
// The drawing buffer has `across` times the window's pixels across and `up`
// times its pixels up (glutCreateWindow, and again whenever the page resizes
// it): the viewport, given in the window's pixels, is scaled to it.
void scaleToDrawingBuffer(GLfloat across, GLfloat up);

// As OpenGL 1.x defines them, for the parameters listed here alone.
void glClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha);
void glClear(GLbitfield mask);
// GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_EMISSION and GL_SHININESS of the
// material all faces are lit with (there is no two-sided lighting): GL_FRONT
// and GL_FRONT_AND_BACK set it, GL_BACK changes nothing that is drawn.
void glMaterialfv(GLenum face, GLenum pname, const GLfloat *params);
void glMaterialf(GLenum face, GLenum pname, GLfloat param);
// GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR and GL_POSITION (taken into eye space
// by the current modelview matrix) of GL_LIGHT0 to GL_LIGHT7. Every light
// keeps OpenGL's initial spot cutoff of 180 degrees and no attenuation.
void glLightfv(GLenum light, GLenum pname, const GLfloat *params);
// GL_LIGHTING, GL_LIGHTi, GL_NORMALIZE, GL_DEPTH_TEST; GL_AUTO_NORMAL is
// accepted and, as in OpenGL, only evaluators would use it.
void glEnable(GLenum cap);
void glDepthFunc(GLenum func);
// GL_SMOOTH, the only shading drawn: colours are lit per vertex and
// interpolated across each face.
void glShadeModel(GLenum mode);
// GL_BACK, the only buffer: the browser shows the canvas when a frame ends.
void glDrawBuffer(GLenum buffer);
void glViewport(GLint x, GLint y, GLsizei width, GLsizei height);
// GL_MODELVIEW (32 deep) and GL_PROJECTION (2 deep), as OpenGL's minimums.
void glMatrixMode(GLenum mode);
void glLoadIdentity();
void glPushMatrix();
void glPopMatrix();
void glTranslated(GLdouble x, GLdouble y, GLdouble z);
void glTranslatef(GLfloat x, GLfloat y, GLfloat z);
void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z);
void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar);
// A cube of edge `size` about the origin, a normal per face; one draw call,
// after the modelview matrix goes to the shader's `modelView` uniform.
void glutSolidCube(GLdouble size);

} // namespace fixed_function
