// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// GLU, as the web build gives it: the projection (fixed_function.h).
#pragma once

#include <GL/gl.h>

using fixed_function::gluPerspective;
