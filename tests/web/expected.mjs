// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// What the page must show, as the tests state it. The facts the desktop tests
// state too come from their one home, harness/facts.json; the page's own are
// stated here, apart from the program's sources.
import { facts } from '../../harness/web/facts.mjs';

export const expectedWidth = facts.expectedWindowWidth; // the canvas's drawing buffer
export const expectedHeight = facts.expectedWindowHeight;
export const expectedBackground = facts.expectedBackground; // 0xRRGGBB
export const expectedTitle = facts.expectedFallbackTitle;

// What the page says once Escape has ended it.
export const expectedEndedLine = 'cubeswarm has ended. Reload the page to start it again.';
// The one line of a browser that offers no WebGL.
export const expectedNoWebGlLine = 'cubeswarm: this browser offers no WebGL';
// And of a browser that takes the WebGL context away while it runs, and
// does not give it back.
export const expectedLostWebGlLine = 'cubeswarm: the browser lost its WebGL context. Reload the page to start it again.';
