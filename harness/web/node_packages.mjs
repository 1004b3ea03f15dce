// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The npm packages that package-lock.json pins (puppeteer-core, pngjs,
// pixelmatch), which npm ci installs into the folder CUBESWARM_NODE_MODULES
// names: the browser tests' build does, and make bench uses its folder.
import { createRequire } from 'node:module';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

function packageRequire() {
    const modules = process.env.CUBESWARM_NODE_MODULES;
    if (!modules) {
        throw new Error('CUBESWARM_NODE_MODULES names no folder: run the tests through ctest (make test-web), or make bench');
    }
    return createRequire(path.join(modules, 'index.js'));
}

// A CommonJS package's exports, as require() gives them.
export const requirePackage = (name) => packageRequire()(name);
// An ES module package's exports (node 18 cannot require() one).
export const importPackage = async (name) => import(pathToFileURL(packageRequire().resolve(name)).href);
