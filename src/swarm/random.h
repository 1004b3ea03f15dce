// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The model's tilt generator, kept out of its interface (swarm.h): the model
// draws every tilt with it, and the model's tests check its sequence.
#pragma once

// Advances the generator and returns its next value, 0 to 32767.
int drawRandom();
