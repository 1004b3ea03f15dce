// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// Waiting by polling, with bounds generous enough for a busy machine.
import { setTimeout as sleep } from 'node:timers/promises';
import { facts } from './facts.mjs';

// How long a browser, a server or a page may take to come up, and how many
// times its usual length every other bound is, as the build's configure
// worked them out (harness/SetUpLimit.cmake) and CTest hands them on; run
// outside CTest, as make bench runs the benchmark, the usual limit, unslowed.
const setUpSeconds = Number(process.env.CUBESWARM_SETUP_LIMIT ?? facts.setUpSeconds);
const slowing = Number(process.env.CUBESWARM_SLOWING ?? 1);
export const setUpLimitMs = setUpSeconds * 1000;
// `ms` lengthened by the slowing.
export const lengthened = (ms) => ms * slowing;

// Resolves to the first truthy value `probe` gives within `timeoutMs`
// (lengthened), polling every `everyMs`; to the last value seen otherwise.
export async function eventually(probe, timeoutMs = 10000, everyMs = 50) {
    const end = Date.now() + lengthened(timeoutMs);
    let value;
    do {
        value = await probe();
        if (value) {
            return value;
        }
        await sleep(everyMs);
    } while (Date.now() < end);
    return value;
}

// True if `probe` holds at every poll for `spanMs`.
export async function throughout(probe, spanMs, everyMs = 0) {
    const end = Date.now() + spanMs;
    do {
        if (!(await probe())) {
            return false;
        }
        await sleep(everyMs);
    } while (Date.now() < end);
    return true;
}
