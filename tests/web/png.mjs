// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// PNG pictures, the browsers' screenshots and the desktop's frames alike, read
// by pngjs into one picture form.
import { requirePackage } from '../../harness/web/node_packages.mjs';

// A picture: width, height and RGBA bytes, top row first; at(x, y) is 0xRRGGBB.
export function picture(width, height, rgba) {
    return {
        width,
        height,
        rgba,
        at(x, y) {
            const i = (y * width + x) * 4;
            return (rgba[i] << 16) | (rgba[i + 1] << 8) | rgba[i + 2];
        },
    };
}

export function decodePng(bytes) {
    const png = requirePackage('pngjs').PNG.sync.read(Buffer.from(bytes));
    return picture(png.width, png.height, png.data);
}
