// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// Two pictures (png.mjs's form) compared: how many of their pixels differ, by
// pixelmatch, and a picture brought down to another's scale first.
import { importPackage } from '../../harness/web/node_packages.mjs';
import { picture } from './png.mjs';

// How many pixels of two pictures of one size differ, by pixelmatch with
// `options` (its threshold of 0.1 and anti-aliased pixels left out unless
// they say otherwise).
export async function differingPixels(a, b, options = {}) {
    if (a.width !== b.width || a.height !== b.height) {
        throw new Error(`pictures of ${a.width} x ${a.height} and ${b.width} x ${b.height} pixels`);
    }
    const pixelmatch = (await importPackage('pixelmatch')).default;
    return pixelmatch(a.rgba, b.rgba, null, a.width, a.height, options);
}

// `source` made `factor` times smaller across and down, each pixel the mean of the block it covered.
export function shrunk(source, factor) {
    const width = Math.floor(source.width / factor);
    const height = Math.floor(source.height / factor);
    const rgba = Buffer.alloc(width * height * 4);
    for (let y = 0; y < height; ++y) {
        for (let x = 0; x < width; ++x) {
            for (let c = 0; c < 4; ++c) {
                let sum = 0;
                for (let dy = 0; dy < factor; ++dy) {
                    for (let dx = 0; dx < factor; ++dx) {
                        sum += source.rgba[((y * factor + dy) * source.width + x * factor + dx) * 4 + c];
                    }
                }
                rgba[(y * width + x) * 4 + c] = Math.round(sum / (factor * factor));
            }
        }
    }
    return picture(width, height, rgba);
}
