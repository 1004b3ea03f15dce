// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// Input: the GLUT keyboard, special-key and passive-motion callbacks, acting on
// the key bindings listed in input.cpp.
#pragma once

// Acts on an ordinary-channel key code (0 to 255).
void handleKey(int key);
// Acts on a special-channel key code (GLUT_KEY_*).
void handleSpecialKey(int key);

// GLUT callbacks: thin adapters that drop what the handlers do not need.
void keyboard(unsigned char key, int x, int y);
void special(int key, int x, int y);
void passiveMotion(int x, int y);
