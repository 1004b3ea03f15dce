// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// How the frame recorder (frame_recorder.cpp, preloaded into the real program)
// hands each frame it draws to scripts/animation, which reads these names from
// this file. The program draws one frame, the recorder writes it out and holds
// the program until the script has moved the pointer for the next frame, so
// every picture is the next frame, whatever the machine's speed.
#pragma once

// Names the folder of the exchange; without it the recorder does nothing.
constexpr const char *frameFolderVariable = "CUBESWARM_FRAME_FOLDER";

// In that folder, the frame each buffer swap presents, read from the back
// buffer just before the swap: a PNG, numbered from 1 in a printf format that
// C and the shell share.
constexpr const char *frameFileFormat = "frame-%05u.png";

// Two named pipes the script makes. Once a frame's file is complete the
// recorder writes its number and a newline to the first, then waits for a
// line on the second before the swap returns. At the end of either pipe it
// stops recording and lets the program run on.
constexpr const char *framesDrawnPipe = "drawn";
constexpr const char *nextFramePipe = "next";
