// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// What the page must show, as the tests state it. The facts the desktop tests
// state too are read from their one home, harness/expected.h; the page's own
// are stated here, apart from the program's sources.
import { readFileSync } from 'node:fs';

const header = readFileSync(new URL('../../harness/expected.h', import.meta.url), 'latin1');
// The value of `constexpr <type> <name> = <value>;` in harness/expected.h.
function stated(name) {
    const match = header.match(new RegExp(`constexpr [\\w:]+ ${name} = ([^;]+);`));
    if (!match) {
        throw new Error(`harness/expected.h states no ${name}`);
    }
    return Number(match[1].trim());
}

export const expectedWidth = stated('expectedWindowWidth'); // the canvas's drawing buffer
export const expectedHeight = stated('expectedWindowHeight');
export const expectedBackground = stated('expectedBackground'); // 0xRRGGBB
export const expectedFieldOfView = stated('expectedFieldOfView'); // vertical, degrees

export const expectedTitle = 'cubeswarm';
// What the page says once Escape has ended it.
export const expectedEndedLine = 'cubeswarm has ended. Reload the page to start it again.';
// The one line of a browser that offers no WebGL.
export const expectedNoWebGlLine = 'cubeswarm: this browser offers no WebGL';
