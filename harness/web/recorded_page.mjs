// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// A page opened in a real browser with a recorder of the frames it draws
// installed before its own scripts, and moved over with the browser's own
// mouse events: what the page's tests (tests/web/running_page.mjs) and the
// benchmark (bench/web_bench.mjs) open the page, and its floor page, with.
import { facts } from './facts.mjs';
import { eventually, setUpLimitMs } from './polling.mjs';

// Runs in the page before its own scripts. Records each frame the page
// draws (each clear) in window.cubeswarmFrames: when, from the start of
// navigation; the browser's frame it was drawn in, counted by a frame
// callback of the recorder's own, which the browser runs before the page's;
// whether it was drawn inside a frame callback of the page's; and the
// modelview translations (x, y, z) it hands WebGL for its members, in the
// order it draws them, and their rotations (each matrix's upper 3 x 3). In
// window.cubeswarmFrameWork, how long each of the page's frame callbacks
// takes on its thread (the program's step and its calls to WebGL; the
// rasterising is the GPU process's). In window.cubeswarmMarks, for the first
// frame's road, when the WebAssembly is instantiated, the WebGL context made
// and the shaders linked (the first uniform's location waits for the link),
// and when the browser's frame after the first clear starts, by which that
// frame has reached the screen ('shown').
export function recordFrames() {
    const frames = [];
    const work = [];
    const marks = {};
    window.cubeswarmFrames = frames;
    window.cubeswarmFrameWork = work;
    window.cubeswarmMarks = marks;
    const mark = (name) => {
        marks[name] ??= performance.now();
    };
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
            const start = performance.now();
            inFrameCallback = true;
            try {
                callback(time);
            } finally {
                inFrameCallback = false;
                work.push(performance.now() - start);
            }
        });
    WebAssembly.Instance = new Proxy(WebAssembly.Instance, {
        construct(target, values) {
            const instance = Reflect.construct(target, values);
            mark('instantiated');
            return instance;
        },
    });
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (...values) {
        const context = getContext.apply(this, values);
        mark('context');
        return context;
    };
    const modelViews = new WeakSet();
    const context = WebGLRenderingContext.prototype;
    const getUniformLocation = context.getUniformLocation;
    context.getUniformLocation = function (program, name) {
        const location = getUniformLocation.call(this, program, name);
        mark('linked');
        if (name === 'modelView' && location) {
            modelViews.add(location);
        }
        return location;
    };
    const clear = context.clear;
    context.clear = function (mask) {
        frames.push({ time: performance.now(), browserFrame, inFrameCallback, translations: [], rotations: [] });
        if (frames.length === 1) {
            requestFrame(() => mark('shown'));
        }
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

// The browser's window, in CSS pixels, a little larger than the canvas.
export const roomyViewport = { width: 1400, height: 1100 };

export class RecordedPage {
    // Opens `url` in a new page of `browser` (startBrowser's, or one of its
    // contexts), in a window `viewport` CSS pixels large, with the frame
    // recorder installed, and a script of the caller's and its arguments,
    // [function, ...values], where given.
    static async open(browser, url, viewport = roomyViewport, script = []) {
        const page = await browser.newPage();
        const recorded = new this(page);
        await page.setViewport(viewport);
        await page.evaluateOnNewDocument(recordFrames);
        if (script.length > 0) {
            await page.evaluateOnNewDocument(...script);
        }
        await page.goto(url, { waitUntil: 'load', timeout: setUpLimitMs });
        return recorded;
    }

    constructor(page) {
        this.page = page;
        // Everything the page writes on the console, and its uncaught errors.
        this.messages = [];
        page.on('console', (message) => this.messages.push(`${message.type()}: ${message.text()}`));
        page.on('pageerror', (error) => this.messages.push(`uncaught: ${error.message ?? error}`));
    }

    // Throws unless the page draws `count` frames within `timeoutMs`.
    async waitForFrames(count, timeoutMs = 20000) {
        if (!(await eventually(async () => (await this.framesDrawn()) >= count, timeoutMs))) {
            throw new Error(`the page drew fewer than ${count} frames`);
        }
    }
    async framesDrawn() {
        return this.page.evaluate(() => window.cubeswarmFrames.length);
    }
    // The recorded frames, as recordFrames records them.
    async frames() {
        return this.page.evaluate(() => window.cubeswarmFrames);
    }

    // The canvas's place on the page, in CSS pixels.
    async canvasBox() {
        return this.page.$eval('#canvas', (canvas) => {
            const box = canvas.getBoundingClientRect();
            return { left: box.left, top: box.top, width: box.width, height: box.height };
        });
    }
    // Where canvas pixel (x, y) shows on the page, in CSS pixels.
    async onPage(x, y) {
        const box = await this.canvasBox();
        return {
            x: box.left + ((x + 0.5) * box.width) / facts.expectedWindowWidth,
            y: box.top + ((y + 0.5) * box.height) / facts.expectedWindowHeight,
        };
    }
    // Moves the mouse, in one event, over canvas pixel (x, y).
    async pointAt(x, y) {
        const point = await this.onPage(x, y);
        await this.page.mouse.move(point.x, point.y);
    }
}
