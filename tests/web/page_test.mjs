// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The real page in each browser, driven as a person would drive it: its
// canvas, the swarm kept away before the pointer comes, gathering about the
// pointer and following it, a drag and a touch, the keys and Escape, one
// model step per frame, and a quiet console; and, in a browser without
// WebGL, its one line.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import {
    expectedBackground,
    expectedEndedLine,
    expectedHeight,
    expectedNoWebGlLine,
    expectedTitle,
    expectedWidth,
} from './expected.mjs';
import { eventually, lengthened, throughout } from '../../harness/web/polling.mjs';
import { RunningPage, coverageAround } from './running_page.mjs';
import { swarmReach, targetOnCanvas } from './view.mjs';

// Opens the page and waits for its first frames.
async function runningPage(browser, viewport) {
    const page = await RunningPage.open(browser, viewport);
    assert.ok(await eventually(async () => (await page.framesDrawn()) >= 2, 20000), 'the page drew no frames');
    return page;
}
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
    TheCanvasIs1280x1024WhereTheWindowHoldsItAndTheStatusIsHidden: async ({ browser }) => {
        const page = await runningPage(browser);
        assert.equal(await page.page.title(), expectedTitle);
        const buffer = await page.page.$eval('#canvas', (canvas) => {
            const gl = canvas.getContext('webgl');
            return { width: canvas.width, height: canvas.height, drawingWidth: gl?.drawingBufferWidth, drawingHeight: gl?.drawingBufferHeight };
        });
        assert.deepEqual(buffer, { width: expectedWidth, height: expectedHeight, drawingWidth: expectedWidth, drawingHeight: expectedHeight });
        const box = await page.canvasBox();
        assert.deepEqual([box.width, box.height], [expectedWidth, expectedHeight], 'the canvas shows at another size');
        const capture = await page.capture();
        assert.equal(capture.at(capture.width - 1, capture.height - 1), expectedBackground, 'the corner is not the background');
        assert.deepEqual(await page.statusLine(), { text: '', shown: false });
        assert.equal(await page.exitStatus(), null);
    },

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

    // Until the pointer first moves over the canvas the target is pixel
    // (0, 0), world (-60, 40), beyond the top-left corner of the view.
    BeforeThePointerComesTheSwarmKeepsToItsInitialTarget: async ({ browser }) => {
        const page = await runningPage(browser);
        const target = targetOnCanvas(0, 0);
        let seen;
        const kept = await throughout(async () => {
            seen = coverageAround(await page.capture(), target, swarmReach());
            return seen.strays === 0;
        }, 1000);
        assert.ok(kept, `${seen.strays} cube pixels beyond the reach of world (-60, 40)`);
    },

    TheSwarmGathersAboutThePointerAndFollowsIt: async ({ browser }) => {
        const page = await runningPage(browser);
        for (const [x, y] of points) {
            await page.pointAt(x, y);
            await gathered(page, x, y);
        }
    },

    ADragWithAButtonHeldLeavesTheTargetWhereItWas: async ({ browser }) => {
        const page = await runningPage(browser);
        await page.pointAt(600, 400);
        await gathered(page, 600, 400);
        for (const button of ['left', 'right']) {
            await page.page.mouse.down({ button });
            for (let step = 1; step <= 10; ++step) {
                await page.pointAt(600 - 40 * step, 400 - 25 * step);
            }
            assert.ok(await page.staysAround(600, 400, 700), `the swarm followed a drag with the ${button} button`);
            await page.page.mouse.up({ button });
            await page.pointAt(205, 155);
            await gathered(page, 205, 155, `not following again after the ${button} button's release`);
            await page.pointAt(600, 400);
            await gathered(page, 600, 400);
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

    KeysOtherThanEscapeLeaveItRunningAndFollowing: async ({ browser }) => {
        const page = await runningPage(browser);
        await page.pointAt(600, 400);
        await gathered(page, 600, 400);
        const keys = ['f', 'F', 'ArrowLeft', 'ArrowUp', 'ArrowRight', 'ArrowDown', 'd', 'e', 'g', 'q', ' ',
            'Enter', 'F1', 'F12', 'Home', 'PageDown', 'Shift', 'Control', 'Alt'];
        for (const key of keys) {
            await page.page.keyboard.press(key);
        }
        assert.equal(await page.exitStatus(), null, 'a key other than Escape ended it');
        const drawn = await page.framesDrawn();
        assert.ok(await eventually(async () => (await page.framesDrawn()) > drawn + 10), 'the page stopped drawing after the keys');
        assert.ok(await page.staysAround(600, 400, 500), 'the swarm left its target after the keys');
        await page.pointAt(1000, 650);
        await gathered(page, 1000, 650, 'not following after the keys');
    },

    EscapeEndsItWithStatusZeroAndTheAnimationStops: async ({ browser }) => {
        const page = await runningPage(browser);
        await page.pointAt(600, 400);
        await gathered(page, 600, 400);
        await page.page.keyboard.press('Escape');
        assert.equal(await eventually(() => page.exitStatus()), '0', 'no exit status 0 after Escape');
        const drawn = await page.framesDrawn();
        assert.deepEqual(await page.statusLine(), { text: expectedEndedLine, shown: true });
        await sleep(lengthened(1000));
        assert.equal(await page.framesDrawn(), drawn, 'frames drawn after the end');
    },

    // Every frame the page draws is exactly one model step on from the one
    // before: the translations it draws, recorded inside it, follow the
    // program's own model stepped once per frame, bit for bit (checked by
    // frame_steps_check, which links the model). The pointer stays away, so
    // the target stays at pixel (0, 0).
    EveryFrameIsOneModelStepOnFromTheOneBefore: async ({ browser }) => {
        const page = await runningPage(browser);
        const framesWanted = 60;
        assert.ok(await eventually(async () => (await page.framesDrawn()) > framesWanted, 20000), 'too few frames drawn');
        const frames = (await page.frames()).slice(0, -1); // the last may be drawing still
        const z = new Uint32Array(new Float32Array([-50]).buffer)[0];
        const placements = frames.map((entries, frame) => {
            assert.equal(entries.length, 30, `frame ${frame} set ${entries.length / 3} members' modelview, not 10`);
            return entries.filter((_, i) => {
                if (i % 3 === 2) {
                    assert.equal(entries[i], z, `frame ${frame}: a member not 50 units in front of the eye`);
                }
                return i % 3 !== 2;
            });
        });
        const scratch = mkdtempSync(path.join(os.tmpdir(), 'cubeswarm-frames-'));
        try {
            const file = path.join(scratch, 'frames.txt');
            writeFileSync(file, placements.map((frame) => frame.map((bits) => bits.toString(16)).join(' ')).join('\n') + '\n');
            const checker = spawnSync(process.env.CUBESWARM_FRAME_CHECKER, [file], { encoding: 'utf8' });
            assert.equal(checker.status, 0, `frame_steps_check: ${checker.stdout}${checker.stderr}${checker.error ?? ''}`);
        } finally {
            rmSync(scratch, { recursive: true, force: true });
        }
    },

    ItWritesNothingOnTheConsoleWhileItRunsAndEnds: async ({ browser }) => {
        const page = await runningPage(browser);
        for (const [x, y] of points) {
            await page.pointAt(x, y);
            await gathered(page, x, y);
        }
        await page.page.keyboard.press('f');
        await page.page.keyboard.press('ArrowLeft');
        await page.page.keyboard.press('Escape');
        assert.equal(await eventually(() => page.exitStatus()), '0', 'no exit status 0 after Escape');
        await sleep(lengthened(500));
        assert.deepEqual(page.messages, []);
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
