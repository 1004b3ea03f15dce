// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// OpenGL, as the web build gives it: the fixed-function subset the renderer
// calls, under OpenGL's names (fixed_function.h).
#pragma once

#include <fixed_function.h>

using fixed_function::glClear;
using fixed_function::glClearColor;
using fixed_function::glDepthFunc;
using fixed_function::glDrawBuffer;
using fixed_function::glEnable;
using fixed_function::glLightfv;
using fixed_function::glLoadIdentity;
using fixed_function::glMaterialf;
using fixed_function::glMaterialfv;
using fixed_function::glMatrixMode;
using fixed_function::glPopMatrix;
using fixed_function::glPushMatrix;
using fixed_function::glRotatef;
using fixed_function::glShadeModel;
using fixed_function::glTranslated;
using fixed_function::glTranslatef;
using fixed_function::glViewport;
