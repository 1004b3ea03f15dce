// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The web build lights the swarm as the desktop build does: one fixed state
// of the program's own model, drawn by the desktop build on Xvfb
// (lighting_scene) and by the web build in the browser (the scene page, the
// same scene built with emscripten), shows the same colour in the middle of
// each face that faces the eye, within what two software rasterisers differ
// by. A light in the wrong place, a flipped normal or a wrong material
// changes those colours.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { faceColour } from './faces.mjs';
import { decodePng } from './png.mjs';
import { eventually, setUpLimitMs } from '../../harness/web/polling.mjs';
import { startVirtualDisplay } from '../../harness/web/virtual_display.mjs';
import { facts } from '../../harness/web/facts.mjs';
import { expectedBackground } from './expected.mjs';

// How far a face's colour may differ, per channel of 0..255, between the
// desktop's Mesa (llvmpipe) and the browser's WebGL (SwiftShader, llvmpipe):
// they differ by a rounding at most, and the faintest term of the lighting,
// the scene's ambient light on the material's ambient reflectance (0.2 times
// 0.2), is 10 of 255.
const tolerance = 3;
// Fewer faces compared than this, and the comparison would say little.
const fewestFaces = 10;
// The background's colour, [r, g, b].
const background = [expectedBackground >> 16, (expectedBackground >> 8) & 0xff, expectedBackground & 0xff];

// The desktop build's frame, the state it drew and where its faces show.
async function nativeScene(scratch) {
    const picturePath = path.join(scratch, 'native.png');
    const display = await startVirtualDisplay(`${facts.lightingSceneWidth}x${facts.lightingSceneHeight}x24`);
    try {
        const scene = spawn(process.env.CUBESWARM_LIGHTING_SCENE, [picturePath], {
            env: { ...process.env, DISPLAY: display.name },
            stdio: ['ignore', 'pipe', 'pipe'],
        });
        let output = '';
        let errors = '';
        scene.stdout.on('data', (chunk) => (output += chunk));
        scene.stderr.on('data', (chunk) => (errors += chunk));
        const status = await new Promise((resolve) => scene.on('exit', (code, signal) => resolve(code ?? signal)));
        assert.equal(status, 0, `the desktop build's scene ended with ${status}: ${errors}`);
        return { ...JSON.parse(output), picture: decodePng(readFileSync(picturePath)) };
    } finally {
        display.stop();
    }
}

// The web build's frame, and the state it drew, which it writes on the console.
async function webScene(browser, size) {
    const scenePage = process.env.CUBESWARM_LIGHTING_SCENE_PAGE;
    assert.ok(scenePage && existsSync(scenePage), `there is no scene page at ${scenePage}: make web builds it`);
    const page = await browser.newPage();
    const lines = [];
    page.on('console', (message) => lines.push(message.text()));
    page.on('pageerror', (error) => lines.push(`uncaught: ${error.message ?? error}`));
    await page.setViewport(size);
    await page.goto(pathToFileURL(scenePage).href, { waitUntil: 'load', timeout: setUpLimitMs });
    const stateLine = await eventually(() => lines.find((line) => line.startsWith('{')), 20000);
    assert.ok(stateLine, `the scene page wrote no state; it wrote: ${JSON.stringify(lines)}`);
    const canvas = await page.$('canvas');
    return { state: JSON.parse(stateLine), picture: decodePng(await canvas.screenshot({ type: 'png' })) };
}

export const cases = {
    TheLightingMatchesTheDesktopBuildFaceByFace: async ({ browser }) => {
        const scratch = mkdtempSync(path.join(os.tmpdir(), 'cubeswarm-lighting-'));
        try {
            const native = await nativeScene(scratch);
            // Room beside the canvas for the page's lines, so that it shows whole.
            const web = await webScene(browser, { width: native.state.width, height: native.state.height + 400 });
            assert.deepEqual(web.state, native.state, 'the two builds drew different states');
            assert.deepEqual([web.picture.width, web.picture.height], [native.picture.width, native.picture.height],
                'the scene page drew at another size');
            const differing = [];
            const unlit = [];
            let compared = 0;
            const shown = (colour) => colour.map((channel) => Math.round(channel)).join(', ');
            for (const face of native.faces) {
                const desktop = faceColour(native.picture, face);
                if (!desktop) {
                    continue; // seen too edge-on to read
                }
                const where = `member ${face.member} face ${face.face} at (${Math.round(face.centre.x)}, ` +
                    `${Math.round(face.centre.y)})`;
                if (desktop.every((channel, i) => Math.abs(channel - background[i]) <= tolerance)) {
                    unlit.push(`${where}: the background's (${shown(desktop)})`);
                    continue;
                }
                const inBrowser = faceColour(web.picture, face);
                ++compared;
                if (inBrowser.some((channel, i) => Math.abs(channel - desktop[i]) > tolerance)) {
                    differing.push(`${where}: desktop (${shown(desktop)}), browser (${shown(inBrowser)})`);
                }
            }
            // A face's middle shows its cube: a face placed where the frame
            // shows none would compare the background with itself.
            assert.deepEqual(unlit, [], 'faces whose middle shows no cube on the desktop');
            assert.ok(compared >= fewestFaces, `only ${compared} faces could be compared`);
            assert.deepEqual(differing, [], `faces whose colour differs by more than ${tolerance} of 255 ` +
                `(of ${compared} compared)`);
        } finally {
            rmSync(scratch, { recursive: true, force: true });
        }
    },
};
