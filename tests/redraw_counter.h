// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// Counts GLUT's real redraw requests on their way: a binary that links the
// counter is linked with --wrap=glutPostRedisplay.
#pragma once

// Redraw requests made so far in this process.
int redrawRequests();
