// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The page as make web builds it and make run-web serves it, in each browser:
// a rebuilt page served fresh, a build with nothing changed making nothing,
// and the page sent gzipped to a browser that accepts it. The fresh build is
// made in a copy of the source tree.
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { get } from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { gunzipSync } from 'node:zlib';
import { eventually, setUpLimitMs } from '../../harness/web/polling.mjs';
import { pageUrl } from './running_page.mjs';

const sourceRoot = fileURLToPath(new URL('../../', import.meta.url));

// A copy of the source tree, without its builds, in which a test may change
// the page and build it as make web does.
function sourceCopy(scratch) {
    const copy = path.join(scratch, 'cubeswarm');
    cpSync(sourceRoot, copy, {
        recursive: true,
        filter: (source) => !/^(build|\.git$|node_modules$)/.test(path.relative(sourceRoot, source)),
    });
    return copy;
}
// Builds the copy's page as make web does (its configure and build steps).
function buildPage(copy) {
    for (const step of [['--preset', 'web'], ['--build', '--preset', 'web', '--target', 'web_zip', '-j', '2']]) {
        const run = spawnSync('cmake', step, { cwd: copy, encoding: 'utf8' });
        assert.equal(run.status, 0, `cmake ${step.join(' ')}: ${run.stdout}${run.stderr}`);
    }
}
// The folder the copy's page is built in, and the page's and zip's states.
function built(copy) {
    const folder = readdirSync(path.join(copy, 'build-web')).find((name) => /^cubeswarm-.*-web$/.test(name));
    const page = path.join(copy, 'build-web', folder, 'index.html');
    const zip = path.join(copy, 'build-web', `${folder}.zip`);
    return { page: statSync(page).mtimeMs, zip: readFileSync(zip).toString('base64'), zipTime: statSync(zip).mtimeMs };
}
// Starts the copy's scripts/run-web, as make run-web does once the page is
// built, and resolves to its address and a stop().
async function runWeb(copy) {
    const environment = { ...process.env };
    delete environment.DISPLAY;
    delete environment.WAYLAND_DISPLAY;
    const server = spawn(path.join(copy, 'scripts/run-web'), [], { env: environment, stdio: ['ignore', 'pipe', 'pipe'], detached: true });
    let output = '';
    server.stdout.on('data', (chunk) => (output += chunk));
    server.stderr.on('data', (chunk) => (output += chunk));
    const address = await eventually(() => output.match(/cubeswarm is at (http:\S+)/)?.[1], 20000);
    assert.ok(address, `run-web named no address: ${output}`);
    return { address, stop: () => process.kill(-server.pid, 'SIGTERM') };
}

// The answer of a server at `address` to a GET asking for `encoding`, if any:
// its status, headers and body as sent.
function fetched(address, encoding) {
    return new Promise((resolve, reject) => {
        const request = get(address, { headers: encoding ? { 'Accept-Encoding': encoding } : {} }, (response) => {
            const chunks = [];
            response.on('data', (chunk) => chunks.push(chunk));
            response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
        });
        request.on('error', reject);
    });
}

export const cases = {
    // A rebuilt page, which carries its build's time, is the one the server
    // gives a browser that saw the old one; a build with nothing changed
    // makes nothing again.
    ARebuiltPageIsServedFreshAndABuildWithNoChangeMakesNothing: async ({ browser }) => {
        const scratch = mkdtempSync(path.join(os.tmpdir(), 'cubeswarm-fresh-'));
        let server;
        try {
            const copy = sourceCopy(scratch);
            const started = Date.now();
            buildPage(copy);
            const first = built(copy);
            assert.ok(first.page >= started - 2000, 'the built page does not carry its build\'s time');
            buildPage(copy);
            assert.deepEqual(built(copy), first, 'a build with nothing changed made the page or the zip again');

            server = await runWeb(copy);
            const page = await browser.newPage();
            const hint = async () => {
                await page.goto(server.address, { waitUntil: 'load', timeout: setUpLimitMs });
                return page.$eval('#hint .hover', (element) => element.textContent);
            };
            const before = await hint();
            const changed = `A page built at ${Date.now()}.`;
            const shell = path.join(copy, 'src/web/index.html');
            writeFileSync(shell, readFileSync(shell, 'utf8').replace(before, changed));
            buildPage(copy);
            const second = built(copy);
            assert.ok(second.page > first.page, 'the rebuilt page is not newer than the one before');
            assert.equal(await hint(), changed, 'the browser was given the page built before');
        } finally {
            server?.stop();
            rmSync(scratch, { recursive: true, force: true });
        }
    },

    // make run-web sends the page gzipped to a browser that accepts gzip, and
    // as it is to a client that does not, saying no-cache to both.
    MakeRunWebSendsThePageGzippedToABrowserThatAcceptsIt: async ({ browser }) => {
        const server = await runWeb(sourceRoot);
        try {
            const plain = await fetched(server.address);
            const file = readFileSync(fileURLToPath(pageUrl()));
            assert.equal(plain.status, 200);
            assert.equal(plain.headers['content-encoding'], undefined, 'compressed for a client that did not ask');
            assert.ok(plain.body.equals(file), 'the plain answer is not the page');
            const gzipped = await fetched(server.address, 'gzip, deflate');
            assert.equal(gzipped.headers['content-encoding'], 'gzip', 'not gzipped for a client that accepts gzip');
            assert.ok(gunzipSync(gzipped.body).equals(file), 'the gzipped answer is not the page');
            assert.ok(gzipped.body.length < file.length / 2, `gzipped, ${gzipped.body.length} of ${file.length} bytes`);
            assert.equal((await fetched(server.address, 'gzip;q=0, identity')).headers['content-encoding'], undefined, 'gzipped where gzip was refused');
            for (const answer of [plain, gzipped]) {
                assert.equal(answer.headers['cache-control'], 'no-cache');
                assert.match(answer.headers.vary ?? '', /Accept-Encoding/);
            }
            const page = await browser.newPage();
            await page.goto(server.address, { waitUntil: 'load', timeout: setUpLimitMs });
            const sizes = await page.evaluate(() => {
                const entry = performance.getEntriesByType('navigation')[0];
                return { sent: entry.encodedBodySize, page: entry.decodedBodySize };
            });
            assert.deepEqual(sizes, { sent: gzipped.body.length, page: file.length }, 'the browser was not sent the page gzipped');
        } finally {
            server.stop();
        }
    },
};
