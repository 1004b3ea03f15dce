// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The programs the browser tests and the web benchmark run, found on PATH or
// where an environment variable names them; a missing one fails the run saying
// how to install it.
import { accessSync, constants } from 'node:fs';
import path from 'node:path';

// The path of `program`: $variable if set, else the first on PATH. Throws,
// naming the install-deps group that installs it, if there is none.
export function requireProgram(program, variable, hint = 'web') {
    const given = process.env[variable];
    const candidates = given
        ? [given]
        : (process.env.PATH ?? '').split(path.delimiter).filter(Boolean).map((dir) => path.join(dir, program));
    for (const candidate of candidates) {
        try {
            accessSync(candidate, constants.X_OK);
            return candidate;
        } catch {
            // not this one
        }
    }
    throw new Error(
        `cubeswarm's browser runs need ${program}${given ? ` at ${given} (${variable})` : ` on PATH or in ${variable}`}: ` +
            `run scripts/install-deps ${hint}`,
    );
}
