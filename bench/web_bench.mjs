// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The web page's figures, as make bench runs them: frames per second and the
// time from the start of loading to the first frame on screen in headless
// Chromium, with its software WebGL, on the processors this process may use
// (make bench gives it two), beside the time of the floor page
// (bench/web_floor.html), which only clears a WebGL canvas of the same size,
// and their ratio, which must stay within its target; and the page's bytes,
// raw and gzipped. Prints the method and one table on standard output,
// progress on standard error, and writes the record, beside the figures of
// the record it replaces. Exits 2 if the ratio misses its target.
//
// usage: node bench/web_bench.mjs PAGE RECORD   (CUBESWARM_NODE_MODULES names puppeteer-core's folder)
import { existsSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { setTimeout as sleep } from 'node:timers/promises';
import { gzipSync } from 'node:zlib';
import { startBrowser } from '../harness/web/browsers.mjs';
import { facts } from '../harness/web/facts.mjs';
import { eventually } from '../harness/web/polling.mjs';
import { RecordedPage, roomyViewport } from '../harness/web/recorded_page.mjs';

const settings = {
    browser: 'chromium',
    viewport: roomyViewport,
    // Where the swarm centres on the view's axis, as the desktop benchmark points.
    pointer: { x: 600, y: 400 },
    // Loads of the page and of the floor page, taken in turn, each in a
    // fresh browser context, as a new visitor's.
    startRuns: 10,
    // The most the page's first frame may take, as a multiple of the floor's.
    firstFrameTarget: 1.5,
    frameRuns: 3,
    settleSeconds: 1,
    countSeconds: 5,
};
const canvasWidth = facts.expectedWindowWidth;
const canvasHeight = facts.expectedWindowHeight;

// Opens `url` in a new page of `browser`, or of a browser context, with the
// frame recorder (RecordedPage's), and waits for its first frame.
async function openPage(browser, url) {
    const page = await RecordedPage.open(browser, url, settings.viewport);
    await page.waitForFrames(1);
    return page;
}

// Milliseconds from the start of navigation to the first frame on screen,
// and to each mark on its road, in a fresh browser context.
async function timeToFirstFrame(browser, url) {
    const context = await browser.createBrowserContext();
    try {
        const { page } = await openPage(context, url);
        if (!(await eventually(() => page.evaluate(() => window.cubeswarmMarks.shown !== undefined)))) {
            throw new Error(`the first frame of ${url} did not reach the screen`);
        }
        return await page.evaluate(() => ({ ...window.cubeswarmMarks, drawn: window.cubeswarmFrames[0].time }));
    } finally {
        await context.close();
    }
}

// Frames per second over the counting time, with the pointer over the canvas
// and the swarm gathered in view, and the mean time of a frame's callback.
async function framesPerSecond(browser, url) {
    const recorded = await openPage(browser, url);
    await recorded.pointAt(settings.pointer.x, settings.pointer.y);
    await sleep(settings.settleSeconds * 1000);
    const counted = await recorded.page.evaluate(
        (ms) =>
            new Promise((resolve) => {
                const frames = window.cubeswarmFrames;
                const work = window.cubeswarmFrameWork;
                const first = frames.length;
                const firstWork = work.length;
                const start = performance.now();
                setTimeout(() => {
                    const counted = work.slice(firstWork);
                    resolve({
                        frames: frames.length - first,
                        ms: performance.now() - start,
                        workMs: counted.reduce((sum, ms) => sum + ms, 0) / counted.length,
                    });
                }, ms);
            }),
        settings.countSeconds * 1000,
    );
    await recorded.page.close();
    return { rate: (counted.frames * 1000) / counted.ms, workMs: counted.workMs };
}

async function webglRenderer(browser) {
    const page = await browser.newPage();
    const renderer = await page.evaluate(() => {
        const gl = document.createElement('canvas').getContext('webgl');
        if (!gl) {
            return 'none';
        }
        const info = gl.getExtension('WEBGL_debug_renderer_info');
        return gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER);
    });
    await page.close();
    return renderer;
}

function machine() {
    const status = readFileSync('/proc/self/status', 'utf8');
    const cpuinfo = readFileSync('/proc/cpuinfo', 'utf8');
    const osRelease = readFileSync('/etc/os-release', 'utf8');
    return {
        cpu: /^model name\s*:\s*(.*)$/m.exec(cpuinfo)?.[1] ?? 'unknown',
        processors_used: /^Cpus_allowed_list:\s*(.*)$/m.exec(status)?.[1] ?? 'unknown',
        processors_online: os.cpus().length,
        load_average: os.loadavg().map((load) => Number(load.toFixed(2))),
        node: process.version,
        kernel: `${os.type()} ${os.release()}`,
        system: /^PRETTY_NAME="?([^"\n]*)"?$/m.exec(osRelease)?.[1] ?? 'unknown',
    };
}

const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    const middle = Math.floor(sorted.length / 2);
    return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const figure = (label, decimals, values) => ({ label, decimals, median: median(values), values });
const shown = (value, decimals) => value.toFixed(decimals);

function printTable(figures, previous) {
    console.log('| measure | cubeswarm web page | range | previous | change |');
    console.log('|---|---:|---:|---:|---:|');
    for (const [key, entry] of Object.entries(figures)) {
        const range =
            entry.values.length > 1
                ? `${shown(Math.min(...entry.values), entry.decimals)} to ${shown(Math.max(...entry.values), entry.decimals)}`
                : '';
        const was = previous?.figures?.[key]?.median;
        const percent = was ? ((entry.median - was) / was) * 100 : null;
        const change = percent === null ? '' : `${percent >= 0 ? '+' : ''}${percent.toFixed(1)} %`;
        console.log(
            `| ${entry.label} | ${shown(entry.median, entry.decimals)} | ${range} | ` +
                `${was === undefined ? '' : shown(was, entry.decimals)} | ${change} |`,
        );
    }
}

const [pagePath, recordPath] = process.argv.slice(2);
if (!pagePath || !recordPath) {
    console.error('usage: node bench/web_bench.mjs PAGE RECORD');
    process.exit(2);
}
if (!existsSync(pagePath)) {
    console.error(`web_bench: there is no page at ${pagePath}: make web builds it`);
    process.exit(1);
}
const previous = existsSync(recordPath) ? JSON.parse(readFileSync(recordPath, 'utf8')) : null;
const page = readFileSync(pagePath);
const zipPath = `${path.dirname(pagePath)}.zip`;
const url = pathToFileURL(path.resolve(pagePath)).href;
const floorUrl = new URL(`web_floor.html?width=${canvasWidth}&height=${canvasHeight}`, import.meta.url).href;

const started = await startBrowser(settings.browser);
let record;
try {
    const host = machine();
    const browserVersion = await started.browser.version();
    const renderer = await webglRenderer(started.browser);
    const starts = [];
    const floorStarts = [];
    for (let run = 0; run < settings.startRuns; ++run) {
        starts.push(await timeToFirstFrame(started.browser, url));
        floorStarts.push(await timeToFirstFrame(started.browser, floorUrl));
        console.error(
            `web_bench: load to first frame on screen, run ${run + 1}: ${starts.at(-1).shown.toFixed(1)} ms, ` +
                `the floor page ${floorStarts.at(-1).shown.toFixed(1)} ms`,
        );
    }
    const road = (name) => starts.map((marks) => marks[name]);
    const firstFrameRatio = median(road('shown')) / median(floorStarts.map((marks) => marks.shown));
    const rates = [];
    const work = [];
    for (let run = 0; run < settings.frameRuns; ++run) {
        const counted = await framesPerSecond(started.browser, url);
        rates.push(counted.rate);
        work.push(counted.workMs);
        console.error(
            `web_bench: frames per second, run ${run + 1}: ${counted.rate.toFixed(1)}, ` +
                `${counted.workMs.toFixed(3)} ms per frame callback`,
        );
    }
    const figures = {
        frames_per_second: figure(`frames per second, ${canvasWidth} × ${canvasHeight} canvas`, 1, rates),
        frame_callback_ms: figure("page's thread per frame callback, ms", 3, work),
        load_to_first_frame_ms: figure('start of loading to first frame on screen, ms', 1, road('shown')),
        floor_first_frame_ms: figure('the floor page: start of loading to first frame on screen, ms', 1, floorStarts.map((marks) => marks.shown)),
        first_frame_ratio: figure(`first frame, the page's median to the floor's (target ≤ ${settings.firstFrameTarget})`, 2, [firstFrameRatio]),
        instantiated_ms: figure('the page: start of loading to its WebAssembly instantiated, ms', 1, road('instantiated')),
        context_ms: figure('the page: to its WebGL context made, ms', 1, road('context')),
        linked_ms: figure('the page: to its shaders linked, ms', 1, road('linked')),
        drawn_ms: figure('the page: to its first frame drawn, ms', 1, road('drawn')),
        page_bytes_gzipped: figure('index.html, bytes gzipped (zlib, level 9)', 0, [gzipSync(page, { level: 9 }).length]),
        page_bytes: figure('index.html, bytes', 0, [page.length]),
        ...(existsSync(zipPath) ? { zip_bytes: figure('the zip, bytes', 0, [statSync(zipPath).size]) } : {}),
    };
    record = {
        date: new Date().toISOString(),
        machine: { ...host, browser: browserVersion, webgl_renderer: renderer },
        settings,
        figures,
    };
    console.log(
        `\nThe web page (${path.basename(pagePath)} from disk) in ${browserVersion}, headless, WebGL on ` +
            `${renderer}, on processors ${host.processors_used} of ${host.processors_online} ` +
            `(load average ${host.load_average.join(', ')}): the first frame on screen after the start of loading, ` +
            `and the times on its road, ${settings.startRuns} fresh browser contexts each for the page and the floor page ` +
            `(${path.basename(fileURLToPath(floorUrl))}, which only clears a canvas of the same size), in turn; frames per second counted for ${settings.countSeconds} s ` +
            `after ${settings.settleSeconds} s with the pointer at (${settings.pointer.x}, ${settings.pointer.y}), ` +
            `${settings.frameRuns} fresh pages. Medians with their range.\n`,
    );
    printTable(figures, previous);
} finally {
    await started.close();
}
writeFileSync(recordPath, `${JSON.stringify(record, null, 2)}\n`);
console.log(`\nweb record: ${recordPath}`);
const ratio = record.figures.first_frame_ratio.median;
const met = ratio <= settings.firstFrameTarget;
console.log(`first frame: ${ratio.toFixed(2)} × the floor page's, target ≤ ${settings.firstFrameTarget}: ${met ? 'met' : 'MISSED'}`);
process.exit(met ? 0 : 2);
