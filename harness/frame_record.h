// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// How the frame recorder (frame_recorder.cpp, preloaded into the real program)
// hands each frame it draws to scripts/animation: the script names the files
// and pipes of the exchange in these variables of the program's environment;
// without all three the recorder does nothing. The program draws one frame,
// the recorder writes it out and holds the program until the script has moved
// the pointer for the next frame, so every picture is the next frame, whatever
// the machine's speed.
#pragma once

// The folder the recorder writes each frame to, the one each buffer swap
// presents, read from the back buffer just before the swap: a PNG, named by
// the recorder.
constexpr const char *frameFolderVariable = "CUBESWARM_FRAME_FOLDER";

// Two named pipes the script makes. Once a frame's file is complete the
// recorder writes a line to the first, the frame's number (from 1), a space
// and the file's path, then waits for a line on the second before the swap
// returns. At the end of either pipe it stops recording and lets the program
// run on.
constexpr const char *framesDrawnVariable = "CUBESWARM_FRAMES_DRAWN";
constexpr const char *nextFrameVariable = "CUBESWARM_NEXT_FRAME";
