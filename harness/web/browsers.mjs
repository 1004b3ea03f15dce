// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The browsers the page is tested and measured in (tests/web, bench), Debian's
// own, driven by puppeteer-core (node_packages.mjs): each starts headless
// with a fresh profile and software WebGL, and with no WebGL at all when asked;
// as a device with a mouse, a pointer that hovers, or with a touch screen
// alone, one with no hovering pointer, as the page's media queries see it.
import { mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { requirePackage } from './node_packages.mjs';
import { requireProgram } from './programs.mjs';
import { setUpLimitMs } from './polling.mjs';
import { startVirtualDisplay } from './virtual_display.mjs';

// What the media features hover, any-hover, pointer and any-pointer say on
// each device: Blink's settings of them (hover: none 1, hover 2; pointer:
// none 1, coarse 2, fine 4) and Firefox's (bits: coarse 1, fine 2, hover 4).
// Headless, each browser would otherwise see no pointer at all.
const devices = {
    mouse: { blink: 'primaryHoverType=2,availableHoverTypes=2,primaryPointerType=4,availablePointerTypes=4', firefox: 6 },
    touch: { blink: 'primaryHoverType=1,availableHoverTypes=1,primaryPointerType=2,availablePointerTypes=2', firefox: 1 },
};
const deviceNames = Object.keys(devices);

// Each browser: its program, and the options that start it.
export const browsers = {
    // ANGLE on SwiftShader: WebGL without a GPU or a display.
    chromium: {
        program: () => requireProgram('chromium', 'CUBESWARM_CHROMIUM'),
        needsDisplay: false,
        options: ({ webgl, device }) => ({
            headless: true,
            args: [
                `--blink-settings=${device.blink}`,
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
        options: ({ webgl, device }) => ({
            browser: 'firefox',
            headless: true,
            extraPrefsFirefox: {
                'ui.primaryPointerCapabilities': device.firefox,
                'ui.allPointerCapabilities': device.firefox,
                ...(webgl ? {} : { 'webgl.disabled': true }),
            },
        }),
    },
};
export const browserNames = Object.keys(browsers);

// Starts browser `name` and resolves to { browser, close() }; `webgl: false`
// starts it with WebGL turned off, `device: 'touch'` as a touch screen's.
export async function startBrowser(name, { webgl = true, device = 'mouse' } = {}) {
    const entry = browsers[name];
    if (!entry) {
        throw new Error(`no browser named ${name}: one of ${browserNames.join(', ')}`);
    }
    if (!devices[device]) {
        throw new Error(`no device named ${device}: one of ${deviceNames.join(', ')}`);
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
            ...entry.options({ webgl, device: devices[device] }),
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
