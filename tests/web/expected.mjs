// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// What the page must show, as the tests state it. The facts the desktop tests
// state too are read from their one home, harness/expected.h and
// harness/view.h; the page's own are stated here, apart from the program's
// sources.
import { readFileSync } from 'node:fs';

// The value of `constexpr <type> <name> = <value>;` in the harness's `header`.
export function stated(header, name) {
    const text = readFileSync(new URL(`../../harness/${header}`, import.meta.url), 'latin1');
    const match = text.match(new RegExp(`constexpr [\\w:]+ ${name} = ([^;]+);`));
    if (!match) {
        throw new Error(`harness/${header} states no ${name}`);
    }
    return Number(match[1].trim());
}

export const expectedWidth = stated('expected.h', 'expectedWindowWidth'); // the canvas's drawing buffer
export const expectedHeight = stated('expected.h', 'expectedWindowHeight');
export const expectedBackground = stated('expected.h', 'expectedBackground'); // 0xRRGGBB
export const expectedFieldOfView = stated('expected.h', 'expectedFieldOfView'); // vertical, degrees

export const expectedTitle = 'cubeswarm';
// What the page says once Escape has ended it.
export const expectedEndedLine = 'cubeswarm has ended. Reload the page to start it again.';
// The one line of a browser that offers no WebGL.
export const expectedNoWebGlLine = 'cubeswarm: this browser offers no WebGL';
// And of a browser that takes the WebGL context away while it runs.
export const expectedLostWebGlLine = 'cubeswarm: the browser lost its WebGL context';
