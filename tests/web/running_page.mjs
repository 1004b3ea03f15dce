// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The real page in a real browser, driven by real input events and watched
// through screenshots of its canvas, judged where they show the swarm as the
// desktop's captures are (capture_check), through what it writes on the
// console, and through the frames it draws, recorded from inside the page
// (harness/web/recorded_page.mjs).
import { spawnSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { pathToFileURL } from 'node:url';
import { decodePng } from './png.mjs';
import { eventually, throughout } from '../../harness/web/polling.mjs';
import { RecordedPage } from '../../harness/web/recorded_page.mjs';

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

export class RunningPage extends RecordedPage {
    // Opens the page (pageUrl's) as RecordedPage.open opens a page.
    static async open(browser, viewport, script) {
        return super.open(browser, pageUrl(), viewport, script);
    }

    // A screenshot of the canvas as it shows on the page.
    async capture() {
        const canvas = await this.page.$('#canvas');
        return decodePng(await canvas.screenshot({ type: 'png' }));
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
    await page.waitForFrames(2);
    return page;
}
