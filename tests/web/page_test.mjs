// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// What the page alone has, in each browser, driven as a person would drive
// it: the canvas scaled down to a smaller window, a touch, and its WebGL
// context taken away and given back. What every platform shares is the
// scenarios' (scenarios.mjs), whose following of the pointer the scaled
// canvas and the restored context pass too.
import assert from 'node:assert/strict';
import { setTimeout as sleep } from 'node:timers/promises';
import { expectedHeight, expectedWidth } from './expected.mjs';
import { eventually, lengthened } from '../../harness/web/polling.mjs';
import { runningPage } from './running_page.mjs';
import { checkOneStepPerFrame, runScenario } from './scenarios.mjs';

async function gathered(page, x, y, what = '') {
    assert.equal(await page.gathersAround(x, y), '', what);
}

// Each case: what it holds, run in every browser with WebGL unless it says
// otherwise (`browsers`, `webgl`).
export const cases = {
    ASmallerWindowScalesTheCanvasDownAndThePointerIsMappedBack: async ({ browser }) => {
        const viewport = { width: 800, height: 600 };
        const page = await runningPage(browser, viewport);
        const box = await page.canvasBox();
        assert.ok(box.width <= viewport.width && box.height <= viewport.height, `the canvas shows at ${box.width} x ${box.height}, beyond the ${viewport.width} x ${viewport.height} window`);
        assert.ok(Math.abs(box.width / box.height - expectedWidth / expectedHeight) < 0.01, `the canvas shows at ${box.width} x ${box.height}, not in its own shape`);
        await runScenario(page, 'TheSwarmFollowsThePointer');
    },

    ATouchMovingOverTheCanvasSteersIt: async ({ browser }) => {
        const page = await runningPage(browser);
        const start = await page.onPage(600, 400);
        await page.page.touchscreen.touchStart(start.x, start.y);
        await gathered(page, 600, 400, 'not gathered where the finger came down');
        for (const [x, y] of [[200, 150], [1000, 650]]) {
            const point = await page.onPage(x, y);
            await page.page.touchscreen.touchMove(point.x, point.y);
            await gathered(page, x, y, 'not following the finger');
        }
        await page.page.touchscreen.touchEnd();
    },

    // A GPU reset, or the browser's GPU process restarting: the browser
    // takes the WebGL context away and gives it back. Meanwhile the page
    // draws and steps nothing and says it is waiting; then it sets up its GL
    // again and goes on where it was: every frame one model step on from the
    // one before across the gap, each member's rotation the one it had, and
    // the pointer followed, lit on blue.
    AWebGlContextTakenAwayAndGivenBackGoesOnWhereItWas: async ({ browser }) => {
        const page = await runningPage(browser);
        assert.ok(await eventually(async () => (await page.framesDrawn()) >= 10, 20000), 'too few frames drawn');
        await page.page.$eval('#canvas', (canvas) => {
            window.cubeswarmContextLoss = canvas.getContext('webgl').getExtension('WEBGL_lose_context');
            window.cubeswarmContextLoss.loseContext();
        });
        assert.ok(await eventually(async () => /waiting/.test((await page.statusLine()).text)), 'the page does not say it waits for WebGL');
        const before = await page.framesDrawn();
        await sleep(lengthened(500));
        assert.equal(await page.framesDrawn(), before, 'frames drawn while the context was away');
        await page.page.evaluate(() => window.cubeswarmContextLoss.restoreContext());
        assert.ok(await eventually(async () => (await page.framesDrawn()) > before + 10, 20000), 'no frames once the context was given back');
        assert.deepEqual(await page.statusLine(), { text: '', shown: false }, 'a line still shown once the context was given back');
        assert.equal(await page.exitStatus(), null, 'it has ended');
        const frames = await page.frames();
        checkOneStepPerFrame(frames);
        const rotations = frames.slice(0, -1).map((frame) => JSON.stringify(frame.rotations));
        assert.ok(rotations.every((rotation) => rotation === rotations[0]), 'the members\' rotations changed across the gap');
        await runScenario(page, 'TheSwarmFollowsThePointer');
        assert.deepEqual(page.messages, []);
    },
};
