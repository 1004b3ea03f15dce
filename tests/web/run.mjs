// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// Runs one browser test case: node run.mjs <browser> <case>; node run.mjs
// --list prints "<browser> <case>" for every pair there is (CTest registers
// each as Web<Browser>.<case>). Exits 0 only once the case has passed.
import { browserNames, startBrowser } from '../../harness/web/browsers.mjs';
import { cases as lightingCases } from './lighting_test.mjs';
import { cases as pageCases } from './page_test.mjs';
import { cases as presentationCases } from './presentation_test.mjs';
import { cases as scenarioCases } from './scenarios.mjs';

const cases = { ...scenarioCases, ...pageCases, ...presentationCases, ...lightingCases };
// A case is a function, or { run, webgl, device, browsers } where it runs
// with WebGL off, on a touch screen's device or in some browsers only.
const caseEntry = (name) => (typeof cases[name] === 'function' ? { run: cases[name] } : cases[name]);

const [first, name] = process.argv.slice(2);
if (first === '--list') {
    for (const caseName of Object.keys(cases)) {
        for (const browserName of caseEntry(caseName).browsers ?? browserNames) {
            console.log(`${browserName} ${caseName}`);
        }
    }
    process.exit(0);
}
const entry = caseEntry(name);
if (!browserNames.includes(first) || !entry) {
    console.error(`usage: node run.mjs --list | node run.mjs <${browserNames.join('|')}> <case>`);
    process.exit(2);
}
const started = await startBrowser(first, { webgl: entry.webgl ?? true, device: entry.device ?? 'mouse' });
let failed = false;
try {
    await entry.run({ browser: started.browser, browserName: first });
} catch (error) {
    failed = true;
    console.error(error);
} finally {
    await started.close();
}
console.log(failed ? `${name} in ${first}: FAILED` : `${name} in ${first}: passed`);
process.exit(failed ? 1 : 0);
