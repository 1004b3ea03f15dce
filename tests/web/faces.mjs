// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// Where each cube's faces show in a frame of the scene, worked out from first
// principles: the camera 50 units back, a vertical field of view of 70
// degrees at the frame's own aspect, and each member's cube of edge 0.3
// translated and turned about x, then y, then z as the state says; and the
// colour a picture of the frame shows at the middle of each face that faces
// the eye and that no other cube may cover.
import { facts } from '../../harness/web/facts.mjs';
import { expectedFieldOfView } from './expected.mjs';

const { cubeReach, eyeDistance } = facts;

const halfEdge = 0.15;
// How far from the middle of a face its pixels are read, in pixels, and how
// far inside the face's projected edges they must lie.
const sampleRadius = 2.5;
const edgeMargin = 1.5;

const radians = (degrees) => (degrees * Math.PI) / 180;
function rotation(axis, degrees) {
    const c = Math.cos(radians(degrees));
    const s = Math.sin(radians(degrees));
    return [
        [[1, 0, 0], [0, c, -s], [0, s, c]],
        [[c, 0, s], [0, 1, 0], [-s, 0, c]],
        [[c, -s, 0], [s, c, 0], [0, 0, 1]],
    ][axis];
}
const times = (a, b) => a.map((row) => b[0].map((_, j) => row.reduce((sum, value, k) => sum + value * b[k][j], 0)));
const apply = (m, v) => m.map((row) => row[0] * v[0] + row[1] * v[1] + row[2] * v[2]);
const dot = (a, b) => a[0] * b[0] + a[1] * b[1] + a[2] * b[2];

// The six faces of a cube: outward normal and two edge directions.
const faceFrames = [
    [[1, 0, 0], [0, 1, 0], [0, 0, 1]],
    [[-1, 0, 0], [0, 1, 0], [0, 0, 1]],
    [[0, 1, 0], [1, 0, 0], [0, 0, 1]],
    [[0, -1, 0], [1, 0, 0], [0, 0, 1]],
    [[0, 0, 1], [1, 0, 0], [0, 1, 0]],
    [[0, 0, -1], [1, 0, 0], [0, 1, 0]],
];
const faceNames = ['+x', '-x', '+y', '-y', '+z', '-z'];

// The faces of the frame `state` (sceneState's) that face the eye, each with
// its member, name, projected middle and corners, in pixels from the top-left.
export function visibleFaces(state) {
    const { width, height } = state;
    const cotangent = 1 / Math.tan(radians(expectedFieldOfView / 2));
    const project = (p) => ({
        x: ((1 + ((cotangent * height) / width) * (p[0] / -p[2])) * width) / 2,
        y: ((1 - cotangent * (p[1] / -p[2])) * height) / 2,
    });
    const centres = state.members.map((member) => project([member.x, member.y, -eyeDistance]));
    // A tilted cube reaches sqrt(3) half edges from its middle.
    const cubeRadius = ((Math.sqrt(3) * halfEdge * cotangent * height) / 2 / (eyeDistance - cubeReach)) + 1;
    const faces = [];
    state.members.forEach((member, index) => {
        const turn = times(times(rotation(0, member.tiltX), rotation(1, member.tiltY)), rotation(2, member.tiltZ));
        const place = (v) => {
            const turned = apply(turn, v);
            return [member.x + turned[0], member.y + turned[1], turned[2] - eyeDistance];
        };
        faceFrames.forEach(([normal, u, v], face) => {
            const middle = place(normal.map((n) => n * halfEdge));
            if (dot(apply(turn, normal), middle) >= 0) {
                return; // turned away from the eye
            }
            const corners = [[1, 1], [1, -1], [-1, -1], [-1, 1]].map(([a, b]) =>
                project(place([0, 1, 2].map((k) => (normal[k] + a * u[k] + b * v[k]) * halfEdge))),
            );
            const centre = project(middle);
            const covered = centres.some(
                (other, j) => j !== index && Math.hypot(other.x - centre.x, other.y - centre.y) < 2 * cubeRadius,
            );
            if (!covered) {
                faces.push({ member: index, face: faceNames[face], centre, corners });
            }
        });
    });
    return faces;
}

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
