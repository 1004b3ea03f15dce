// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The real page in a real browser, driven by real input events and watched
// through screenshots of its canvas, judged where they show the swarm as the
// desktop's captures are (capture_check), through what it writes on the
// console, and through the frames it draws, recorded from inside the page.
import { spawnSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { pathToFileURL } from 'node:url';
import { expectedHeight, expectedWidth } from './expected.mjs';
import { decodePng } from './png.mjs';
import { eventually, setUpLimitMs, throughout } from '../../harness/web/polling.mjs';

// The page the tests open: CUBESWARM_WEB_PAGE, an index.html, opened from disk.
export function pageUrl() {
    const page = process.env.CUBESWARM_WEB_PAGE;
    if (!page) {
        throw new Error('CUBESWARM_WEB_PAGE names no page: run the tests through ctest (make test-web)');
    }
    if (!existsSync(page)) {
        throw new Error(`there is no page at ${page}: make web builds it`);
    }
    return pathToFileURL(page).href;
}

// Runs in the page before its own scripts: records each frame the page
// draws (each clear): the browser's frame it was drawn in, counted by a
// frame callback of the recorder's own, which the browser runs before the
// page's; whether it was drawn inside a frame callback of the page's; and
// the modelview translations (x, y, z) it hands WebGL for its members, in
// the order it draws them, and their rotations (each matrix's upper 3 x 3).
function recordFrames() {
    const frames = [];
    window.cubeswarmFrames = frames;
    let browserFrame = 0;
    let inFrameCallback = false;
    const requestFrame = window.requestAnimationFrame.bind(window);
    const count = () => {
        ++browserFrame;
        requestFrame(count);
    };
    requestFrame(count);
    window.requestAnimationFrame = (callback) =>
        requestFrame((time) => {
            inFrameCallback = true;
            try {
                callback(time);
            } finally {
                inFrameCallback = false;
            }
        });
    const modelViews = new WeakSet();
    const context = WebGLRenderingContext.prototype;
    const getUniformLocation = context.getUniformLocation;
    context.getUniformLocation = function (program, name) {
        const location = getUniformLocation.call(this, program, name);
        if (name === 'modelView' && location) {
            modelViews.add(location);
        }
        return location;
    };
    const clear = context.clear;
    context.clear = function (mask) {
        frames.push({ browserFrame, inFrameCallback, translations: [], rotations: [] });
        return clear.call(this, mask);
    };
    const uniformMatrix4fv = context.uniformMatrix4fv;
    context.uniformMatrix4fv = function (location, transpose, value) {
        if (modelViews.has(location) && frames.length > 0) {
            const frame = frames[frames.length - 1];
            frame.translations.push(value[12], value[13], value[14]);
            frame.rotations.push([0, 1, 2, 4, 5, 6, 8, 9, 10].map((i) => value[i]));
        }
        return uniformMatrix4fv.apply(this, arguments);
    };
}

export class RunningPage {
    // Opens the page in `browser` (startBrowser's), in a window `viewport`
    // CSS pixels large, with the frame recorder installed, and a script of
    // the test's and its arguments, [function, ...values], where given.
    static async open(browser, viewport = { width: 1400, height: 1100 }, script = []) {
        const page = await browser.newPage();
        const running = new RunningPage(page);
        await page.setViewport(viewport);
        await page.evaluateOnNewDocument(recordFrames);
        if (script.length > 0) {
            await page.evaluateOnNewDocument(...script);
        }
        await page.goto(pageUrl(), { waitUntil: 'load', timeout: setUpLimitMs });
        return running;
    }

    constructor(page) {
        this.page = page;
        // Everything the page writes on the console, and its uncaught errors.
        this.messages = [];
        page.on('console', (message) => this.messages.push(`${message.type()}: ${message.text()}`));
        page.on('pageerror', (error) => this.messages.push(`uncaught: ${error.message ?? error}`));
    }

    // The canvas's place on the page, in CSS pixels.
    async canvasBox() {
        return this.page.$eval('#canvas', (canvas) => {
            const box = canvas.getBoundingClientRect();
            return { left: box.left, top: box.top, width: box.width, height: box.height };
        });
    }
    // A screenshot of the canvas as it shows on the page.
    async capture() {
        const canvas = await this.page.$('#canvas');
        return decodePng(await canvas.screenshot({ type: 'png' }));
    }
    async framesDrawn() {
        return this.page.evaluate(() => window.cubeswarmFrames.length);
    }
    // The recorded frames, as recordFrames records them.
    async frames() {
        return this.page.evaluate(() => window.cubeswarmFrames);
    }
    async exitStatus() {
        return this.page.evaluate(() => document.body.dataset.exitStatus ?? null);
    }
    async statusLine() {
        return this.page.$eval('#status', (status) => ({
            text: status.textContent,
            shown: status.checkVisibility ? status.checkVisibility() : status.offsetParent !== null,
        }));
    }

    // Where canvas pixel (x, y) shows on the page, in CSS pixels.
    async onPage(x, y) {
        const box = await this.canvasBox();
        return {
            x: box.left + ((x + 0.5) * box.width) / expectedWidth,
            y: box.top + ((y + 0.5) * box.height) / expectedHeight,
        };
    }
    // Moves the mouse, in one event, over canvas pixel (x, y).
    async pointAt(x, y) {
        const point = await this.onPage(x, y);
        await this.page.mouse.move(point.x, point.y);
    }

    // Where a screenshot of the canvas shows the swarm, for a pointer at
    // canvas pixel (x, y): capture_check's { gathered, cubePixels, strays }.
    async gathering(x, y) {
        const canvas = await this.page.$('#canvas');
        const png = await canvas.screenshot({ type: 'png' });
        const checker = spawnSync(process.env.CUBESWARM_CAPTURE_CHECKER ?? 'capture_check', [String(x), String(y)], {
            input: png,
            encoding: 'utf8',
        });
        if (checker.status !== 0) {
            throw new Error(`capture_check (CUBESWARM_CAPTURE_CHECKER): ${checker.stderr}${checker.error ?? ''}`);
        }
        return JSON.parse(checker.stdout);
    }
    // Resolves to '' once the swarm has gathered about the target of a
    // pointer at canvas pixel (x, y), or to what the last capture showed.
    async gathersAround(x, y, timeoutMs = 10000) {
        let last;
        const seen = await eventually(async () => {
            last = await this.gathering(x, y);
            return last.gathered;
        }, timeoutMs);
        return seen
            ? ''
            : `not gathered about pointer (${x}, ${y}): ${last.cubePixels} cube pixels, ${last.strays} beyond its reach`;
    }
    // True if every capture over `spanMs` shows it gathered there.
    async staysAround(x, y, spanMs) {
        return throughout(async () => (await this.gathering(x, y)).gathered, spanMs);
    }
}

// Opens the page as RunningPage.open does and waits for its first frames.
export async function runningPage(browser, viewport, script) {
    const page = await RunningPage.open(browser, viewport, script);
    if (!(await eventually(async () => (await page.framesDrawn()) >= 2, 20000))) {
        throw new Error('the page drew no frames');
    }
    return page;
}
