// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// Where the camera and projection put the swarm's plane on the canvas, worked
// out from the view alone as harness/view.h works it out for the desktop
// tests, from the facts it states: the expected vertical field of view and
// the canvas's own aspect, the eye's distance from the plane z = 0, and
// where the pointer frame lies in it.
import { facts } from '../../harness/web/facts.mjs';
import { expectedFieldOfView, expectedHeight, expectedWidth } from './expected.mjs';

export const { eyeDistance, cubeReach } = facts;
const { memberReach, pointerFrameScale, pointerFrameOriginX, pointerFrameOriginY } = facts;

export const viewCotangent = 1 / Math.tan(((expectedFieldOfView / 2) * Math.PI) / 180);
const pixelsPerUnit = (height) => ((height / 2) * viewCotangent) / eyeDistance;

// Where world point (worldX, worldY, 0) appears on a canvas of the given size.
export function worldToCanvas(worldX, worldY, width = expectedWidth, height = expectedHeight) {
    return { x: width / 2 + worldX * pixelsPerUnit(height), y: height / 2 - worldY * pixelsPerUnit(height) };
}
// The swarm's centre for a pointer at canvas pixel (pointerX, pointerY).
export function targetOnCanvas(pointerX, pointerY) {
    return worldToCanvas(pointerFrameOriginX + pointerFrameScale * pointerX, pointerFrameOriginY - pointerFrameScale * pointerY);
}
// How far from the target a cube pixel can lie, in canvas pixels along either
// axis, a little more where a cube leans towards the eye.
export function swarmReach(height = expectedHeight) {
    return ((memberReach + cubeReach) * pixelsPerUnit(height) * eyeDistance) / (eyeDistance - cubeReach) + 2;
}
