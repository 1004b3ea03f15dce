// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// freeglut's extensions the program calls, as the web build gives them.
#pragma once

#include <GL/glut.h>

#include <cstdarg>

// Taken, and never called: this GLUT has no fatal error of its own; a
// missing or lost WebGL context is the window system's (src/web/window_system.cpp).
void glutInitErrorFunc(void (*callback)(const char *format, va_list arguments));
