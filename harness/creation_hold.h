// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The creation hold (creation_hold.cpp), preloaded into the real program: it
// stops the program (SIGSTOP) inside the creation of its window.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// The entry that preloads the hold into a program.
std::vector<std::string> creationHoldEnvironment();
// Whether process `pid` is stopped now, as the hold leaves it.
bool isStopped(pid_t pid);
