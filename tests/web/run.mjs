// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The browser test cases, as node's test runner's tests: each case, in each
// browser it runs in, is the test "<browser> <case>", run in a fresh browser.
// CTest registers each as Web<Browser>.<case>, running this file with a
// --test-name-pattern that names it alone; node run.mjs --list prints every
// "<browser> <case>" there is.
import { test } from 'node:test';
import { browserNames, startBrowser } from '../../harness/web/browsers.mjs';
import { cases as lightingCases } from './lighting_test.mjs';
import { cases as pageCases } from './page_test.mjs';
import { cases as presentationCases } from './presentation_test.mjs';
import { cases as scenarioCases } from './scenarios.mjs';
import { cases as servingCases } from './serving_test.mjs';

const cases = { ...scenarioCases, ...pageCases, ...presentationCases, ...servingCases, ...lightingCases };
// A case is a function, or { run, webgl, device, browsers } where it runs
// with WebGL off, on a touch screen's device or in some browsers only.
const caseEntry = (name) => (typeof cases[name] === 'function' ? { run: cases[name] } : cases[name]);
const pairs = Object.keys(cases).flatMap((name) =>
    (caseEntry(name).browsers ?? browserNames).map((browserName) => [browserName, name]));

if (process.argv[2] === '--list') {
    for (const [browserName, name] of pairs) {
        console.log(`${browserName} ${name}`);
    }
} else {
    for (const [browserName, name] of pairs) {
        const entry = caseEntry(name);
        test(`${browserName} ${name}`, async () => {
            const started = await startBrowser(browserName, { webgl: entry.webgl ?? true, device: entry.device ?? 'mouse' });
            try {
                await entry.run({ browser: started.browser, browserName });
            } finally {
                await started.close();
            }
        });
    }
}
