// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The browsers the page is tested and measured in (tests/web, bench), Debian's
// own, driven by puppeteer-core (node_packages.mjs): each starts headless
// with a fresh profile and software WebGL, and with no WebGL at all when asked.
import { mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { requirePackage } from './node_packages.mjs';
import { requireProgram } from './programs.mjs';
import { setUpLimitMs } from './polling.mjs';
import { startVirtualDisplay } from './virtual_display.mjs';

// Each browser: its program, and the options that start it.
export const browsers = {
    // ANGLE on SwiftShader: WebGL without a GPU or a display.
    chromium: {
        program: () => requireProgram('chromium', 'CUBESWARM_CHROMIUM'),
        needsDisplay: false,
        options: ({ webgl }) => ({
            headless: true,
            args: [
                '--use-angle=swiftshader',
                '--enable-unsafe-swiftshader',
                '--disable-background-networking',
                '--disable-component-update',
                '--no-first-run',
                '--disable-sync',
                // Chromium's sandbox refuses to run as root.
                ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []),
                ...(webgl ? [] : ['--disable-webgl', '--disable-3d-apis']),
            ],
        }),
    },
    // Over WebDriver BiDi; headless, it has WebGL (llvmpipe) only with a
    // display, which a private Xvfb gives it.
    firefox: {
        program: () => requireProgram('firefox-esr', 'CUBESWARM_FIREFOX'),
        needsDisplay: true,
        options: ({ webgl }) => ({
            browser: 'firefox',
            headless: true,
            extraPrefsFirefox: webgl ? {} : { 'webgl.disabled': true },
        }),
    },
};
export const browserNames = Object.keys(browsers);

// Starts browser `name` and resolves to { browser, close() }; `webgl: false`
// starts it with WebGL turned off.
export async function startBrowser(name, { webgl = true } = {}) {
    const entry = browsers[name];
    if (!entry) {
        throw new Error(`no browser named ${name}: one of ${browserNames.join(', ')}`);
    }
    const executablePath = entry.program();
    const display = entry.needsDisplay ? await startVirtualDisplay() : null;
    const profile = mkdtempSync(path.join(os.tmpdir(), `cubeswarm-${name}-`));
    const environment = { ...process.env };
    if (display) {
        environment.DISPLAY = display.name;
    } else {
        delete environment.DISPLAY;
    }
    let browser;
    try {
        browser = await requirePackage('puppeteer-core').launch({
            executablePath,
            userDataDir: profile,
            env: environment,
            timeout: setUpLimitMs,
            protocolTimeout: 3 * setUpLimitMs,
            ...entry.options({ webgl }),
        });
    } catch (error) {
        display?.stop();
        rmSync(profile, { recursive: true, force: true });
        throw error;
    }
    return {
        browser,
        async close() {
            await browser.close().catch(() => {});
            display?.stop();
            rmSync(profile, { recursive: true, force: true });
        },
    };
}
