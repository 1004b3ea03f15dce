// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The behaviours every platform shares, as tests/scenarios.json writes them
// once for the desktop program and the page alike: each scenario a case, run
// against the real page in each browser and driven with the browser's own
// input events, step by step, each expectation read from screenshots of the
// canvas, the page's exit status and console, or, for the frames, from inside
// the page. The desktop's driver is tests/scenario_test.cpp; the guide says
// what each step means.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { facts } from '../../harness/web/facts.mjs';
import { eventually, lengthened, throughout } from '../../harness/web/polling.mjs';
import { expectedBackground, expectedHeight, expectedWidth } from './expected.mjs';
import { runningPage } from './running_page.mjs';

const scenarios = JSON.parse(readFileSync(new URL('../scenarios.json', import.meta.url), 'utf8'));

const pointed = ([x, y]) => `(${x}, ${y})`;

// A point of the page beside the canvas, below and right of it.
async function besideTheCanvas(page) {
    const box = await page.canvasBox();
    const viewport = page.page.viewport();
    const x = (box.left + box.width + viewport.width) / 2;
    const y = (box.top + box.height + viewport.height) / 2;
    assert.ok(x < viewport.width && y < viewport.height, 'the canvas leaves no room beside it on the page');
    return { x, y };
}

// Checks that `frames` (RunningPage's) are each drawn in a frame callback of
// the browser's own, one in each frame the browser shows, each member 50
// units before the eye; and, through frame_steps_check, that each is one
// model step on from the one before. The last may be drawing still.
export function checkOneStepPerFrame(recorded) {
    const frames = recorded.slice(0, -1);
    frames.forEach(({ browserFrame, inFrameCallback, translations }, frame) => {
        assert.ok(inFrameCallback, `frame ${frame} was drawn outside the browser's frame callback`);
        if (frame > 0) {
            assert.ok(browserFrame > frames[frame - 1].browserFrame,
                `frames ${frame - 1} and ${frame} were drawn in one frame of the browser's`);
        }
        assert.equal(translations.length, 30, `frame ${frame} placed ${translations.length / 3} members, not 10`);
        translations.forEach((value, i) => {
            if (i % 3 === 2) {
                assert.equal(value, -facts.eyeDistance, `frame ${frame}: a member not ${facts.eyeDistance} units before the eye`);
            }
        });
    });
    const placements = frames.map(({ translations }) => translations.filter((_, i) => i % 3 !== 2));
    const scratch = mkdtempSync(path.join(os.tmpdir(), 'cubeswarm-frames-'));
    try {
        const file = path.join(scratch, 'frames.json');
        writeFileSync(file, JSON.stringify(placements));
        const checker = spawnSync(process.env.CUBESWARM_FRAME_CHECKER, [file], { encoding: 'utf8' });
        assert.equal(checker.status, 0, `frame_steps_check: ${checker.stdout}${checker.stderr}${checker.error ?? ''}`);
    } finally {
        rmSync(scratch, { recursive: true, force: true });
    }
}

// Each expectation, as the page shows it; each throws if it does not hold.
const expectations = {
    async opensAtItsSize(page) {
        const buffer = await page.page.$eval('#canvas', (canvas) => {
            const gl = canvas.getContext('webgl');
            return { width: canvas.width, height: canvas.height, drawingWidth: gl?.drawingBufferWidth, drawingHeight: gl?.drawingBufferHeight };
        });
        assert.deepEqual(buffer, { width: expectedWidth, height: expectedHeight, drawingWidth: expectedWidth, drawingHeight: expectedHeight });
        const box = await page.canvasBox();
        assert.deepEqual([box.width, box.height], [expectedWidth, expectedHeight], 'the canvas shows at another size');
    },
    async gathers(page, { at: [x, y] }) {
        assert.equal(await page.gathersAround(x, y), '');
    },
    async stays(page, { at: [x, y], forMs }) {
        assert.ok(await page.staysAround(x, y, forMs), `it left the target of pointer ${pointed([x, y])}`);
    },
    async keepsWithinReachOf(page, { at: [x, y], forMs }) {
        let seen;
        const kept = await throughout(async () => {
            seen = await page.gathering(x, y);
            return seen.strays === 0;
        }, forMs);
        assert.ok(kept, `${seen.strays} cube pixels beyond the reach of the target of pointer ${pointed([x, y])}`);
    },
    async background(page) {
        const capture = await page.capture();
        assert.ok(capture.at(0, 0) === expectedBackground && capture.at(capture.width - 1, capture.height - 1) === expectedBackground,
            'its corners are not the background');
    },
    async drawsOn(page) {
        const now = await page.capture();
        assert.ok(await eventually(async () => !(await page.capture()).rgba.equals(now.rgba)),
            'the picture did not change with the pointer still');
    },
    async running(page) {
        assert.equal(await page.exitStatus(), null, 'it has ended');
    },
    // The page gives its exit status, and runs no more: it draws nothing after.
    async ends(page, { status }) {
        assert.equal(await eventually(() => page.exitStatus()), String(status), `no exit status ${status}`);
        const drawn = await page.framesDrawn();
        await sleep(lengthened(1000));
        assert.equal(await page.framesDrawn(), drawn, 'frames drawn after the end');
    },
    async printedNothing(page) {
        await sleep(lengthened(500));
        assert.deepEqual(page.messages, []);
    },
    async oneStepPerFrame(page, { frames: wanted }) {
        assert.ok(await eventually(async () => (await page.framesDrawn()) > wanted, 20000), 'too few frames drawn');
        checkOneStepPerFrame((await page.frames()).slice(0, wanted + 1));
    },
};

// Takes one step: an action, or an expectation.
async function take(page, step) {
    if (step.point) {
        await page.pointAt(...step.point);
    } else if (step.pointAway) {
        const beside = await besideTheCanvas(page);
        await page.page.mouse.move(beside.x, beside.y);
    } else if (step.drag) {
        await page.page.mouse.down({ button: step.drag });
        for (let move = 1; move <= step.moves; ++move) {
            await page.pointAt(step.from[0] + move * step.by[0], step.from[1] + move * step.by[1]);
        }
    } else if (step.release) {
        await page.page.mouse.up({ button: step.release });
    } else if (step.keys) {
        for (const key of step.keys) {
            await page.page.keyboard.press(key);
        }
    } else if (expectations[step.expect]) {
        await expectations[step.expect](page, step);
    } else {
        throw new Error(`the scenarios' step ${JSON.stringify(step)} means nothing here`);
    }
}

// Takes the steps of scenario `name` on `page`, a RunningPage.
export async function runScenario(page, name) {
    for (const [index, step] of scenarios[name].entries()) {
        try {
            await take(page, step);
        } catch (error) {
            error.message = `${name}, step ${index}: ${JSON.stringify(step)}: ${error.message}`;
            throw error;
        }
    }
}

export const cases = Object.fromEntries(
    Object.keys(scenarios).map((name) => [name, async ({ browser }) => runScenario(await runningPage(browser), name)]),
);
