// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The page as a person opening a link to it meets it, in each browser: with
// its own icon, a line on what to do that fits the device beside a centred
// canvas that it never covers, nothing moving while it loads, still fitting
// the window once it has ended, sharp at any device pixel ratio, no
// accessibility violation that axe-core finds, and one line alone when WebGL
// goes. How it is built and served is serving_test.mjs's.
import assert from 'node:assert/strict';
import { existsSync, readFileSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { setTimeout as sleep } from 'node:timers/promises';
import { expectedBackground, expectedEndedLine, expectedHeight, expectedLostWebGlLine, expectedNoWebGlLine, expectedTitle, expectedWidth } from './expected.mjs';
import { requirePackage } from '../../harness/web/node_packages.mjs';
import { eventually, lengthened, setUpLimitMs } from '../../harness/web/polling.mjs';
import { differingPixels, shrunk } from './picture_comparison.mjs';
import { decodePng } from './png.mjs';
import { RunningPage, pageUrl, runningPage } from './running_page.mjs';

const sourceRoot = fileURLToPath(new URL('../../', import.meta.url));
const background = 0x000000; // the page's own, around the canvas

// The boxes, in CSS pixels, of the page's heading, canvas and lines, null
// where one is not shown, and the window's size: run in the page.
function boxesNow() {
    const boxOf = (selector) => {
        const element = document.querySelector(selector);
        if (!element.checkVisibility()) {
            return null;
        }
        const box = element.getBoundingClientRect();
        return { left: box.left, top: box.top, right: box.right, bottom: box.bottom, width: box.width, height: box.height };
    };
    return {
        heading: boxOf('h1'),
        canvas: boxOf('#canvas'),
        hint: boxOf('#hint'),
        status: boxOf('#status'),
        window: { width: window.innerWidth, height: window.innerHeight },
    };
}
const layout = (page) => page.page.evaluate(boxesNow);
const overlap = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
const inside = (box, window) => box.left >= 0 && box.top >= 0 && box.right <= window.width + 0.5 && box.bottom <= window.height + 0.5;

// The canvas and the line shown with it: the line under the canvas, inside
// the window, neither covering the other; the canvas in its own shape, as
// large as the window leaves it room beside such a line above and below,
// and no larger than the program's window.
function checkLayout({ canvas, window }, line, what) {
    const shown = `${what}: canvas ${JSON.stringify(canvas)}, line ${JSON.stringify(line)} in ${window.width} x ${window.height}`;
    assert.ok(canvas && line, `${shown}: not both shown`);
    assert.ok(inside(canvas, window) && inside(line, window), `${shown}: beyond the window`);
    assert.ok(!overlap(canvas, line) && line.top >= canvas.bottom - 0.5, `${shown}: the line is not under the canvas, clear of it`);
    assert.ok(Math.abs(canvas.width / canvas.height - expectedWidth / expectedHeight) < 0.01, `${shown}: not in its shape`);
    assert.ok(canvas.width <= expectedWidth + 0.5 && canvas.height <= expectedHeight + 0.5, `${shown}: larger than the window it draws`);
    const room = { width: window.width, height: window.height - 2 * line.height };
    const filled = Math.max(canvas.width / Math.min(room.width, expectedWidth), canvas.height / Math.min(room.height, expectedHeight));
    assert.ok(filled > 0.99, `${shown}: smaller than the room`);
}

// The window sizes the layout is checked in: larger than the canvas, the
// tests' usual one, a small one, and a phone's, upright and on its side.
const windows = [
    { width: 1600, height: 1400 },
    { width: 1400, height: 1100 },
    { width: 800, height: 600 },
    { width: 390, height: 844, isMobile: true, hasTouch: true },
    { width: 844, height: 390, isMobile: true, hasTouch: true },
];

// The canvas's drawing buffer and WebGL's, and its size on the page.
async function buffers(page) {
    return page.page.$eval('#canvas', (canvas) => {
        const gl = canvas.getContext('webgl');
        const box = canvas.getBoundingClientRect();
        return {
            canvas: [canvas.width, canvas.height],
            webgl: [gl.drawingBufferWidth, gl.drawingBufferHeight],
            viewport: Array.from(gl.getParameter(gl.VIEWPORT)),
            shown: [box.width, box.height],
            ratio: window.devicePixelRatio,
        };
    });
}
// Whether the drawing buffer is the shown size times the ratio (to the
// pixel), and the program's viewport all of it.
function sharp(seen) {
    const device = seen.shown.map((size) => size * seen.ratio);
    return seen.canvas.every((size, i) => Math.abs(size - device[i]) <= 1) &&
        seen.webgl.every((size, i) => size === seen.canvas[i]) &&
        JSON.stringify(seen.viewport) === JSON.stringify([0, 0, ...seen.canvas]);
}

// A screenshot of the whole window.
async function windowPicture(page) {
    return decodePng(await page.page.screenshot({ type: 'png' }));
}

// The lighting scene's page (one fixed frame of the program's renderer,
// through the page's GLUT and WebGL), shown as many CSS pixels wide as the
// window is at `ratio`: a screenshot of its canvas.
async function scenePicture(browser, ratio) {
    const scenePage = process.env.CUBESWARM_LIGHTING_SCENE_PAGE;
    assert.ok(scenePage && existsSync(scenePage), `there is no scene page at ${scenePage}: make web builds it`);
    const page = await browser.newPage();
    await page.setViewport({ width: expectedWidth, height: expectedHeight + 176, deviceScaleFactor: ratio });
    const lines = [];
    page.on('console', (message) => lines.push(message.text()));
    await page.goto(pathToFileURL(scenePage).href, { waitUntil: 'load', timeout: setUpLimitMs });
    assert.ok(await eventually(() => lines.some((line) => line.startsWith('{')), 20000), 'the scene page drew nothing');
    const canvas = await page.$('canvas');
    const size = await canvas.evaluate((element) => [element.width, element.height]);
    assert.deepEqual(size, [expectedWidth * ratio, expectedHeight * ratio], `the scene's drawing buffer at ratio ${ratio}`);
    const shot = decodePng(await canvas.screenshot({ type: 'png' }));
    await page.close();
    return shot;
}

// A small static server of `folder` on 127.0.0.1, recording the paths asked for.
async function serve(folder) {
    const requests = [];
    const server = createServer((request, response) => {
        const asked = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
        const file = path.join(folder, asked.endsWith('/') ? `${asked}index.html` : asked);
        requests.push(request.url);
        if (file.startsWith(folder) && existsSync(file) && statSync(file).isFile()) {
            response.writeHead(200, { 'Content-Type': file.endsWith('.html') ? 'text/html' : 'application/octet-stream' });
            response.end(readFileSync(file));
        } else {
            response.writeHead(404);
            response.end();
        }
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    return { address: `http://127.0.0.1:${server.address().port}/`, requests, close: () => server.close() };
}

// The picture an SVG given as a URL renders to in the browser, as a data URL
// of the PNG its canvas makes.
function rendered(page, url) {
    return page.evaluate(async (source) => {
        const image = new Image();
        image.src = source;
        await image.decode();
        const canvas = document.createElement('canvas');
        canvas.width = 64;
        canvas.height = 64;
        canvas.getContext('2d').drawImage(image, 0, 0, 64, 64);
        return canvas.toDataURL('image/png');
    }, url);
}
const pngOf = (dataUrl) => decodePng(Buffer.from(dataUrl.split(',')[1], 'base64'));

// The ways WebGL goes: not there from the start, or taken away while it runs.
const losses = {
    WithoutWebGlTheLineAloneIsShown: { webgl: false, line: expectedNoWebGlLine, lose: async () => {} },
    WhenTheBrowserTakesWebGlAwayTheLineAloneIsShown: {
        webgl: true,
        line: expectedLostWebGlLine,
        lose: async (page) => {
            assert.ok(await eventually(async () => (await page.framesDrawn()) >= 2, 20000), 'the page drew no frames');
            await page.page.$eval('#canvas', (canvas) => canvas.getContext('webgl').getExtension('WEBGL_lose_context').loseContext());
        },
    },
};

// Runs in the page before its own scripts, given boxesNow's source: keeps
// the page's first layout, as the program's WebAssembly is compiled, before
// the program starts, and the value of every layout shift the browser
// reports, where it reports them.
function watchTheLoad(boxesSource) {
    // A function reaches the page as its source alone.
    const boxesNow = eval(`(${boxesSource})`);
    const keep = () => {
        window.cubeswarmFirstLayout ??= boxesNow();
    };
    WebAssembly.Module = new Proxy(WebAssembly.Module, {
        construct(target, values) {
            keep();
            return Reflect.construct(target, values);
        },
    });
    const instantiate = WebAssembly.instantiate;
    WebAssembly.instantiate = (...values) => {
        keep();
        return instantiate.apply(WebAssembly, values);
    };
    window.cubeswarmShifts = [];
    window.cubeswarmReportsShifts = PerformanceObserver.supportedEntryTypes.includes('layout-shift');
    if (window.cubeswarmReportsShifts) {
        new PerformanceObserver((list) => window.cubeswarmShifts.push(...list.getEntries().map((entry) => entry.value)))
            .observe({ type: 'layout-shift', buffered: true });
    }
}
// Whether two layouts' boxes lie within a CSS pixel of each other: the
// program sets the canvas to whole device pixels.
function sameBoxes(a, b) {
    const near = (one, other) => ['left', 'top', 'width', 'height'].every((side) => Math.abs(one[side] - other[side]) <= 1);
    return Object.keys(a).every((key) => key === 'window' || (a[key] === null ? b[key] === null : b[key] !== null && near(a[key], b[key])));
}

// The violations axe-core finds in the page as it is now, at WCAG 2.2 AA and
// its best practices: each rule's id and the elements that break it.
async function violations(page) {
    await page.addScriptTag({ content: requirePackage('axe-core').source });
    return page.evaluate(async () => {
        const tags = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice'];
        const results = await window.axe.run(document, { runOnly: { type: 'tag', values: tags } });
        return results.violations.map((violation) => ({ rule: violation.id, elements: violation.nodes.map((node) => node.target.join(' ')) }));
    });
}

export const cases = {
    // The icon is data/cubeswarm.svg, inside the page: served, the page
    // asks for nothing but itself, not even /favicon.ico.
    ItsOwnIconIsInsideThePage: async ({ browser }) => {
        const server = await serve(path.dirname(fileURLToPath(pageUrl())));
        try {
            const page = await browser.newPage();
            await page.goto(server.address, { waitUntil: 'load', timeout: setUpLimitMs });
            await sleep(lengthened(1000));
            assert.deepEqual(server.requests, ['/'], 'the page asked the server for more than itself');
            const icons = await page.$$eval('link[rel~="icon"]', (links) => links.map((link) => link.href));
            assert.equal(icons.length, 1, `the page names ${icons.length} icons`);
            assert.match(icons[0], /^data:image\/svg\+xml,/, 'the icon is not inside the page');
            const own = `data:image/svg+xml;base64,${readFileSync(path.join(sourceRoot, 'data/cubeswarm.svg')).toString('base64')}`;
            assert.equal(await differingPixels(pngOf(await rendered(page, icons[0])), pngOf(await rendered(page, own)), { threshold: 0, includeAA: true }),
                0, 'the icon is not data/cubeswarm.svg');
        } finally {
            server.close();
        }
    },

    // Words for a person and for a screen reader: a line on what to do, the
    // canvas's name, the status line announced, a description for a link's
    // preview and the title.
    ItSaysWhatToDoAndNamesItsParts: async ({ browser }) => {
        const page = await runningPage(browser);
        const words = await page.page.evaluate(() => ({
            title: document.title,
            description: document.querySelector('meta[name="description"]')?.content ?? '',
            canvasRole: document.querySelector('#canvas').getAttribute('role'),
            canvasName: document.querySelector('#canvas').getAttribute('aria-label') ?? '',
            statusRole: document.querySelector('#status').getAttribute('role'),
            hint: document.querySelector('#hint').innerText,
        }));
        assert.equal(words.title, expectedTitle);
        assert.match(words.description, /cubes.*pointer/, 'no description of what it shows');
        assert.equal(words.canvasRole, 'img');
        assert.match(words.canvasName, /cubes/, 'the canvas has no name');
        assert.equal(words.statusRole, 'status');
        assert.match(words.hint, /pointer.*Escape/, 'the line does not say what to do');
        assert.doesNotMatch(words.hint, /finger|touch/i, 'the line speaks of touch beside a mouse');
    },

    // Where the device has no pointer that hovers, a phone's touch screen,
    // the line speaks of a finger, and of no Escape key.
    OnATouchScreenTheLineSpeaksOfAFingerAndNotOfEscape: {
        device: 'touch',
        run: async ({ browser }) => {
            const page = await runningPage(browser, { width: 390, height: 844, isMobile: true, hasTouch: true });
            const hint = await page.page.$eval('#hint', (element) => element.innerText);
            assert.match(hint, /Touch the picture.*finger/, `the line on a touch screen: ${hint}`);
            assert.doesNotMatch(hint, /Escape|pointer/, `the line on a touch screen: ${hint}`);
            const seen = await layout(page);
            checkLayout(seen, seen.hint, 'on a touch screen');
        },
    },

    // The canvas has its shown size and place, and the lines theirs, from the
    // first layout on, before the program starts: nothing moves when it does
    // (and the browser, where it reports layout shifts, reports none).
    NothingMovesWhileItLoads: async ({ browser, browserName }) => {
        for (const viewport of windows) {
            const what = `${viewport.width} x ${viewport.height}`;
            const page = await runningPage(browser, viewport, [watchTheLoad, boxesNow.toString()]);
            const before = await page.page.evaluate(() => window.cubeswarmFirstLayout);
            assert.ok(before, `${what}: the page's WebAssembly was not seen compiled`);
            assert.equal(before.status, null, `${what}: a status line before the program started`);
            // Two frames on, the program has drawn and the page been shown.
            await page.page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
            const after = await layout(page);
            assert.ok(sameBoxes(before, after), `${what}: before the program started ${JSON.stringify(before)}, after ${JSON.stringify(after)}`);
            const shifts = await page.page.evaluate(() => ({ reported: window.cubeswarmReportsShifts, values: window.cubeswarmShifts }));
            assert.ok(shifts.reported || browserName !== 'chromium', 'Chromium reports no layout shifts');
            assert.deepEqual(shifts.values, [], `${what}: layout shifts`);
            assert.deepEqual(page.messages, []);
            await page.page.close();
        }
    },

    // axe-core finds nothing to fault at WCAG 2.2 AA or in its best
    // practices, while the page runs and once it has ended.
    AxeCoreFindsNoViolation: async ({ browser }) => {
        const page = await runningPage(browser);
        assert.deepEqual(await violations(page.page), [], 'while it runs');
        await page.page.keyboard.press('Escape');
        assert.equal(await eventually(() => page.exitStatus()), '0', 'no exit status 0 after Escape');
        assert.deepEqual(await violations(page.page), [], 'once it has ended');
    },

    // The line under the canvas, what to do while it runs and how it ended
    // after Escape, never covers it; the canvas is centred in a window larger
    // than it. Once it has ended, the canvas says so, and the page still
    // fits a window made smaller.
    TheLineBesideTheCanvasNeverCoversItAndTheCanvasIsCentred: async ({ browser }) => {
        for (const viewport of windows) {
            const page = await runningPage(browser, viewport);
            const what = `${viewport.width} x ${viewport.height}`;
            const running = await layout(page);
            assert.equal(running.status, null, `${what}: a status line while it runs`);
            checkLayout(running, running.hint, `${what}, running`);
            if (viewport.width >= expectedWidth && viewport.height >= expectedHeight) {
                const { canvas, window } = running;
                assert.deepEqual([canvas.width, canvas.height], [expectedWidth, expectedHeight], `${what}: the canvas is not its window's size`);
                const offCentre = [canvas.left + canvas.width / 2 - window.width / 2, canvas.top + canvas.height / 2 - window.height / 2];
                assert.ok(offCentre.every((offset) => Math.abs(offset) <= 1), `${what}: the canvas is ${offCentre} off the window's centre`);
            }
            await page.page.keyboard.press('Escape');
            assert.equal(await eventually(() => page.exitStatus()), '0', `${what}: no exit status 0 after Escape`);
            const ended = await layout(page);
            assert.equal(ended.hint, null, `${what}: what to do is still shown once it has ended`);
            checkLayout(ended, ended.status, `${what}, ended`);
            assert.deepEqual(await page.statusLine(), { text: expectedEndedLine, shown: true });
            assert.match(await page.page.$eval('#canvas', (canvas) => canvas.getAttribute('aria-label')), /ended/, `${what}: the canvas's name does not say it has ended`);
            const shrunkWindow = { ...viewport, width: 600, height: 400 };
            await page.page.setViewport(shrunkWindow);
            const shrunkLayout = await layout(page);
            checkLayout(shrunkLayout, shrunkLayout.status, `${what}, ended, then the window shrunk to 600 x 400`);
            await page.page.close();
        }
    },

    // The drawing buffer has a pixel for each pixel the screen shows, while
    // the program still draws its 1280 x 1024 window: the swarm gathers where
    // the pointer is at any ratio, in any window.
    TheDrawingBufferIsTheShownSizeTimesTheDevicePixelRatio: async ({ browser }) => {
        for (const [viewport, ratio] of [
            [{ width: 1400, height: 1100 }, 1],
            [{ width: 1400, height: 1100 }, 2],
            [{ width: 800, height: 600 }, 2],
            [{ width: 800, height: 600 }, 1.5],
        ]) {
            const page = await runningPage(browser, { ...viewport, deviceScaleFactor: ratio });
            const seen = await buffers(page);
            assert.ok(sharp(seen), `at ratio ${ratio} in ${viewport.width} x ${viewport.height}: ${JSON.stringify(seen)}`);
            // A screenshot of a canvas placed at a fraction of a CSS pixel
            // takes in a column of the page beside it.
            if (Number.isInteger(ratio)) {
                await page.pointAt(1000, 650);
                assert.equal(await page.gathersAround(1000, 650), '', `at ratio ${ratio} in ${viewport.width} x ${viewport.height}`);
            }
            await page.page.close();
        }
    },

    // One frame of the renderer at ratio 2 is the frame at ratio 1 drawn
    // with twice the pixels across and down: made half as large again, it
    // is the same picture but for the edges' anti-aliasing.
    ThePictureAtRatio2IsThePictureAt1DrawnFiner: async ({ browser }) => {
        const once = await scenePicture(browser, 1);
        const twice = await scenePicture(browser, 2);
        let cubePixels = 0;
        for (let y = 0; y < once.height; ++y) {
            for (let x = 0; x < once.width; ++x) {
                cubePixels += once.at(x, y) !== expectedBackground;
            }
        }
        assert.ok(cubePixels > 100, `only ${cubePixels} pixels of cubes in the frame at ratio 1`);
        const differing = await differingPixels(shrunk(twice, 2), once);
        assert.ok(differing <= 0.02 * cubePixels,
                  `${differing} pixels of the frame at ratio 2, halved, differ from the frame at ratio 1 (of ${cubePixels} pixels of cubes)`);
    },

    // A change of ratio while it runs (a window moved to another screen, a
    // zoom) is followed, and so is a resized window.
    AChangeOfRatioOrWindowWhileItRunsIsFollowed: async ({ browser }) => {
        const page = await runningPage(browser);
        await page.pointAt(1000, 650);
        assert.equal(await page.gathersAround(1000, 650), '');
        for (const viewport of [
            { width: 1400, height: 1100, deviceScaleFactor: 2 },
            { width: 800, height: 600, deviceScaleFactor: 2 },
            { width: 800, height: 600, deviceScaleFactor: 1 },
        ]) {
            await page.page.setViewport(viewport);
            let seen;
            assert.ok(await eventually(async () => sharp((seen = await buffers(page))) && seen.ratio === viewport.deviceScaleFactor),
                      `not followed to ${JSON.stringify(viewport)}: ${JSON.stringify(seen)}`);
            assert.equal(await page.gathersAround(1000, 650), '', `after the change to ${JSON.stringify(viewport)}`);
        }
    },

    ...Object.fromEntries(Object.entries(losses).map(([name, { webgl, line, lose }]) => [name, {
        webgl,
        run: async ({ browser }) => {
            const page = await RunningPage.open(browser);
            await lose(page);
            assert.equal(await eventually(() => page.exitStatus()), '1', `no exit status 1; the console had ${JSON.stringify(page.messages)}`);
            assert.deepEqual(await page.statusLine(), { text: line, shown: true });
            await sleep(lengthened(500));
            assert.deepEqual(page.messages, [`error: ${line}`], 'the console has more or less than the line');
            const { heading, canvas, hint, status, window } = await layout(page);
            assert.deepEqual({ heading, canvas, hint }, { heading: null, canvas: null, hint: null }, 'more is shown than the line');
            assert.ok(inside(status, window), `the line ${JSON.stringify(status)} is beyond the window`);
            const shot = await windowPicture(page);
            let others = 0;
            for (let y = 0; y < shot.height; ++y) {
                for (let x = 0; x < shot.width; ++x) {
                    const onLine = x >= status.left && x < status.right && y >= status.top && y < status.bottom;
                    others += !onLine && shot.at(x, y) !== background;
                }
            }
            assert.equal(others, 0, 'the window shows something beside the line');
        },
    }])),
};
