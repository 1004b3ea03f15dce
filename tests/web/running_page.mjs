// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The real page in a real browser, driven by real input events and watched
// through screenshots of its canvas, through what it writes on the console,
// and through the frames it draws, recorded from inside the page.
import { existsSync } from 'node:fs';
import { pathToFileURL } from 'node:url';
import { expectedBackground, expectedHeight, expectedWidth } from './expected.mjs';
import { decodePng } from './png.mjs';
import { eventually, setUpLimitMs, throughout } from '../../harness/web/polling.mjs';
import { swarmReach, targetOnCanvas } from './view.mjs';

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
// the order it draws them.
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
        frames.push({ browserFrame, inFrameCallback, translations: [] });
        return clear.call(this, mask);
    };
    const uniformMatrix4fv = context.uniformMatrix4fv;
    context.uniformMatrix4fv = function (location, transpose, value) {
        if (modelViews.has(location) && frames.length > 0) {
            frames[frames.length - 1].translations.push(value[12], value[13], value[14]);
        }
        return uniformMatrix4fv.apply(this, arguments);
    };
}

// Pixels of a capture that are not the background, and of those the pixels
// farther from `target` than any member can be (along either axis); the
// target and reach in the capture's own pixels.
export function coverageAround(capture, target, reach) {
    let cubePixels = 0;
    let strays = 0;
    for (let y = 0; y < capture.height; ++y) {
        for (let x = 0; x < capture.width; ++x) {
            if (capture.at(x, y) !== expectedBackground) {
                ++cubePixels;
                strays += Math.max(Math.abs(x + 0.5 - target.x), Math.abs(y + 0.5 - target.y)) > reach;
            }
        }
    }
    return { cubePixels, strays };
}
// A few cubes' worth of pixels, at about 4.4 pixels a side at full size.
const fewestCubePixels = 20;

export class RunningPage {
    // Opens the page in `browser` (startBrowser's), in a window `viewport`
    // CSS pixels large, with the frame recorder installed.
    static async open(browser, viewport = { width: 1400, height: 1100 }) {
        const page = await browser.newPage();
        const running = new RunningPage(page);
        await page.setViewport(viewport);
        await page.evaluateOnNewDocument(recordFrames);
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

    // Whether `capture` shows the swarm gathered about the target of a
    // pointer at canvas pixel (x, y), with the coverage it saw.
    gatheredIn(capture, x, y) {
        const scale = capture.width / expectedWidth;
        const target = targetOnCanvas(x, y);
        const coverage = coverageAround(
            capture,
            { x: target.x * scale, y: target.y * scale },
            swarmReach() * scale,
        );
        return { gathered: coverage.cubePixels >= fewestCubePixels * scale * scale && coverage.strays === 0, coverage };
    }
    // Resolves to '' once the swarm has gathered about the target of a
    // pointer at canvas pixel (x, y), or to what the last capture showed.
    async gathersAround(x, y, timeoutMs = 10000) {
        let last;
        const seen = await eventually(async () => {
            last = this.gatheredIn(await this.capture(), x, y);
            return last.gathered;
        }, timeoutMs);
        return seen
            ? ''
            : `not gathered about pointer (${x}, ${y}): ${last.coverage.cubePixels} cube pixels, ` +
                  `${last.coverage.strays} beyond its reach`;
    }
    // True if every capture over `spanMs` shows it gathered there.
    async staysAround(x, y, spanMs) {
        return throughout(async () => this.gatheredIn(await this.capture(), x, y).gathered, spanMs);
    }
}

// Opens the page as RunningPage.open does and waits for its first frames.
export async function runningPage(browser, viewport) {
    const page = await RunningPage.open(browser, viewport);
    if (!(await eventually(async () => (await page.framesDrawn()) >= 2, 20000))) {
        throw new Error('the page drew no frames');
    }
    return page;
}
