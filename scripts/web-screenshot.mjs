// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// Opens the web page in headless Chromium, in a window smaller than its
// canvas, as a visitor's often is; moves the pointer to canvas pixel
// (600, 400), so that the swarm gathers in the middle; waits a moment and
// saves the window as a PNG picture.
//
// usage: CUBESWARM_NODE_MODULES=FOLDER node scripts/web-screenshot.mjs PAGE [OUTPUT.png]
// (scripts/web-screenshot runs it with the browser tests' puppeteer-core)
import { pathToFileURL } from 'node:url';
import { startBrowser } from '../harness/web/browsers.mjs';

const [page, output = new URL('../docs/web.png', import.meta.url).pathname] = process.argv.slice(2);
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const { browser, close } = await startBrowser('chromium');
try {
    const tab = await browser.newPage();
    await tab.setViewport({ width: 1000, height: 820 });
    await tab.goto(pathToFileURL(page).href);
    const box = await (await tab.waitForSelector('#canvas')).boundingBox();
    const scale = box.width / 1280;
    // A short stroke onto the point, as a hand brings the pointer there.
    for (let step = 0; step <= 20; ++step) {
        await tab.mouse.move(box.x + (560 + 2 * step) * scale, box.y + 400 * scale);
        await pause(30);
    }
    await pause(1500);
    await tab.screenshot({ path: output });
    console.log(output);
} finally {
    await close();
}
