// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The colour a picture of the lighting scene shows at the middle of a face,
// one of those the desktop build's scene gives (tests/web/visible_faces.h):
// its projected middle and corners, in pixels from the top-left.

// How far from the middle of a face its pixels are read, in pixels, and how
// far inside the face's projected edges they must lie.
const sampleRadius = 2.5;
const edgeMargin = 1.5;

// How far (x, y) lies inside the convex polygon `corners`, in pixels; negative outside.
function depthInside(corners, x, y) {
    let depth = Infinity;
    const area = corners.reduce((sum, a, i) => {
        const b = corners[(i + 1) % corners.length];
        return sum + (a.x * b.y - b.x * a.y);
    }, 0);
    const sign = Math.sign(area);
    corners.forEach((a, i) => {
        const b = corners[(i + 1) % corners.length];
        const length = Math.hypot(b.x - a.x, b.y - a.y);
        depth = Math.min(depth, (sign * ((b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x))) / length);
    });
    return depth;
}

// The mean colour [r, g, b] of `picture` about the middle of `face`, over
// the pixels near it that lie well inside the face; null if none do.
export function faceColour(picture, face) {
    const sum = [0, 0, 0];
    let count = 0;
    const r = Math.ceil(sampleRadius);
    for (let y = Math.floor(face.centre.y) - r; y <= Math.floor(face.centre.y) + r; ++y) {
        for (let x = Math.floor(face.centre.x) - r; x <= Math.floor(face.centre.x) + r; ++x) {
            const inside = Math.hypot(x + 0.5 - face.centre.x, y + 0.5 - face.centre.y) <= sampleRadius &&
                depthInside(face.corners, x + 0.5, y + 0.5) >= edgeMargin;
            if (inside && x >= 0 && y >= 0 && x < picture.width && y < picture.height) {
                const colour = picture.at(x, y);
                sum[0] += colour >> 16;
                sum[1] += (colour >> 8) & 0xff;
                sum[2] += colour & 0xff;
                ++count;
            }
        }
    }
    return count === 0 ? null : sum.map((channel) => channel / count);
}
