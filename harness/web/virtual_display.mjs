// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// A private Xvfb for one test process: Xvfb picks a free display number itself
// (-displayfd), so any number of tests can run side by side.
import { spawn } from 'node:child_process';
import { facts } from './facts.mjs';
import { requireProgram } from './programs.mjs';
import { setUpLimitMs } from './polling.mjs';

// Starts Xvfb with one screen of `screen` ("WIDTHxHEIGHTxDEPTH"; the tests'
// default screen unless given) and resolves to { name, stop() } once it
// serves, name being such as ":3".
export async function startVirtualDisplay(screen = facts.defaultScreen) {
    const xvfb = requireProgram('Xvfb', 'CUBESWARM_XVFB', 'xvfb');
    const server = spawn(xvfb, ['-displayfd', '3', '-screen', '0', screen, '-nolisten', 'tcp'], {
        stdio: ['ignore', 'ignore', 'pipe', 'pipe'],
    });
    let errors = '';
    server.stderr.on('data', (chunk) => (errors += chunk));
    const name = await new Promise((resolve, reject) => {
        let number = '';
        const timer = setTimeout(
            () => reject(new Error(`Xvfb did not start within ${setUpLimitMs} ms: ${errors}`)),
            setUpLimitMs,
        );
        server.stdio[3].on('data', (chunk) => {
            number += chunk;
            if (number.includes('\n')) {
                clearTimeout(timer);
                resolve(`:${number.trim()}`);
            }
        });
        server.on('exit', (code, signal) => {
            clearTimeout(timer);
            reject(new Error(`Xvfb ended as it started (${code ?? signal}): ${errors}`));
        });
    });
    return {
        name,
        stop() {
            server.kill('SIGTERM');
        },
    };
}
