// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// How many processors this process may run on.
#pragma once

// The processors this process may run on, as few as it is pinned to (by
// taskset, say); 1 if the kernel will not say.
int usableProcessors();
