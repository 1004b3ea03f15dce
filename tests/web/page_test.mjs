// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// What the page alone has, in each browser, driven as a person would drive
// it: the canvas scaled down to a smaller window, a touch, and, in a browser
// without WebGL, its one line. What every platform shares is the scenarios'
// (scenarios.mjs).
import assert from 'node:assert/strict';
import { setTimeout as sleep } from 'node:timers/promises';
import { expectedHeight, expectedNoWebGlLine, expectedWidth } from './expected.mjs';
import { eventually, lengthened } from '../../harness/web/polling.mjs';
import { RunningPage, runningPage } from './running_page.mjs';

async function gathered(page, x, y, what = '') {
    assert.equal(await page.gathersAround(x, y), '', what);
}
const points = [
    [600, 400],
    [200, 150],
    [1000, 650],
];

// Each case: what it holds, run in every browser with WebGL unless it says
// otherwise (`browsers`, `webgl`).
export const cases = {
    ASmallerWindowScalesTheCanvasDownAndThePointerIsMappedBack: async ({ browser }) => {
        const viewport = { width: 800, height: 600 };
        const page = await runningPage(browser, viewport);
        const box = await page.canvasBox();
        assert.ok(box.width <= viewport.width && box.height <= viewport.height, `the canvas shows at ${box.width} x ${box.height}, beyond the ${viewport.width} x ${viewport.height} window`);
        assert.ok(Math.abs(box.width / box.height - expectedWidth / expectedHeight) < 0.01, `the canvas shows at ${box.width} x ${box.height}, not in its own shape`);
        for (const [x, y] of points) {
            await page.pointAt(x, y);
            await gathered(page, x, y);
        }
    },

    ATouchMovingOverTheCanvasSteersIt: async ({ browser }) => {
        const page = await runningPage(browser);
        const start = await page.onPage(600, 400);
        await page.page.touchscreen.touchStart(start.x, start.y);
        await gathered(page, 600, 400, 'not gathered where the finger came down');
        for (const [x, y] of points.slice(1)) {
            const point = await page.onPage(x, y);
            await page.page.touchscreen.touchMove(point.x, point.y);
            await gathered(page, x, y, 'not following the finger');
        }
        await page.page.touchscreen.touchEnd();
    },

    WithoutWebGlItShowsOneLineOnThePageAndTheConsole: {
        webgl: false,
        run: async ({ browser }) => {
            const page = await RunningPage.open(browser);
            assert.equal(await eventually(() => page.exitStatus()), '1',
                         `no exit status 1 without WebGL; the console had ${JSON.stringify(page.messages)}`);
            assert.deepEqual(await page.statusLine(), { text: expectedNoWebGlLine, shown: true });
            await sleep(lengthened(500));
            assert.deepEqual(page.messages, [`error: ${expectedNoWebGlLine}`]);
        },
    },
};
