// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// Where the camera and projection put the swarm's plane on the canvas, worked
// out from the view alone, as harness/view.h works it out for the desktop
// tests: the expected vertical field of view and the canvas's own aspect,
// looking at the plane z = 0 from 50 units away, with the pointer frame's
// origin at world (-60, 40).
import { expectedFieldOfView, expectedHeight, expectedWidth } from './expected.mjs';

export const eyeDistance = 50;
export const viewCotangent = 1 / Math.tan(((expectedFieldOfView / 2) * Math.PI) / 180);
const pixelsPerUnit = (height) => ((height / 2) * viewCotangent) / eyeDistance;

// Where world point (worldX, worldY, 0) appears on a canvas of the given size.
export function worldToCanvas(worldX, worldY, width = expectedWidth, height = expectedHeight) {
    return { x: width / 2 + worldX * pixelsPerUnit(height), y: height / 2 - worldY * pixelsPerUnit(height) };
}
// The swarm's centre for a pointer at canvas pixel (pointerX, pointerY).
export function targetOnCanvas(pointerX, pointerY) {
    return worldToCanvas(0.1 * pointerX - 60, 40 - 0.1 * pointerY);
}
// How far from the target a cube pixel can lie, in canvas pixels along either
// axis: no member strays more than 18 units from it, and a tilted cube of
// edge 0.3 reaches 0.26 units further, a little more where it leans towards
// the eye.
export function swarmReach(height = expectedHeight) {
    const memberReach = 18;
    const cubeReach = 0.26;
    return ((memberReach + cubeReach) * pixelsPerUnit(height) * eyeDistance) / (eyeDistance - cubeReach) + 2;
}
