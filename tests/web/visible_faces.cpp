// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
#include "visible_faces.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <nlohmann/json.hpp>

#include "harness/view.h"
#include "lighting_scene.h"
#include "swarm/swarm.h"

namespace {

using Vector = std::array<double, 3>;
using Matrix = std::array<Vector, 3>;

// The turn by `degrees` about axis 0 (x), 1 (y) or 2 (z), as glRotate turns.
Matrix rotation(int axis, double degrees) {
    const double c = std::cos(degrees * M_PI / 180.0);
    const double s = std::sin(degrees * M_PI / 180.0);
    // Each matrix multiplies a column vector: rotation(2, 90) takes (1, 0, 0) to (c, s, 0), which
    // is (0, 1, 0).
    switch (axis) {
    case 0:
        return {{{1, 0, 0}, {0, c, -s}, {0, s, c}}};
    case 1:
        return {{{c, 0, s}, {0, 1, 0}, {-s, 0, c}}};
    default:
        return {{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}};
    }
}

Matrix times(const Matrix &a, const Matrix &b) {
    // Starts at zero, since the loops add into it. Applied to a vector, the product turns it by b
    // first and then by a.
    Matrix product{};
    for (std::size_t i = 0; i < 3; ++i) {
        for (std::size_t j = 0; j < 3; ++j) {
            for (std::size_t k = 0; k < 3; ++k) {
                product[i][j] += a[i][k] * b[k][j];
            }
        }
    }
    return product;
}

Vector apply(const Matrix &m, const Vector &v) {
    return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2],
            m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

double dot(const Vector &a, const Vector &b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// A face of the cube: its name, outward normal and two edge directions.
struct FaceFrame {
    const char *name;
    Vector normal;
    Vector u;
    Vector v;
};
// Normals and edge directions have length 1 and are scaled by half the cube's edge where they are
// used. The order here is the order of a member's faces in the result.
const std::array<FaceFrame, 6> faceFrames{{
    {"+x", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    {"-x", {-1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    {"+y", {0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
    {"-y", {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    {"+z", {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
    {"-z", {0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
}};

// A face's corners, in turn: how far along its two edge directions each lies.
constexpr std::array<std::array<double, 2>, 4> cornerSigns{{{1, 1}, {1, -1}, {-1, -1}, {-1, 1}}};

WindowPoint onFrame(const Vector &world) {
    return worldToWindow(WorldPoint3{world[0], world[1], world[2]}, sceneWidth, sceneHeight);
}

nlohmann::json asJson(const WindowPoint &point) { return {{"x", point.x}, {"y", point.y}}; }

} // namespace

// Reads the swarm as it stands, so it must run after drawScene and before any further step. All
// the middles are projected first, because each face is checked against every other member, later
// ones included.
nlohmann::json visibleFaces() {
    const double halfEdge = cubeEdge / 2.0;
    std::array<WindowPoint, SWARM_SIZE> middles{};
    for (int i = 0; i < SWARM_SIZE; ++i) {
        const MemberPlacement placement = placementOf(swarm, i);
        middles[static_cast<std::size_t>(i)] = onFrame({placement.x, placement.y, 0.0});
    }
    // How far a cube's pixels reach from its middle on the frame, at most,
    // and a pixel more.
    const double cubeRadius =
        cubeReach() * pixelsPerUnitAt(eyeDistance - cubeReach(), sceneHeight) + 1.0;
    // An explicit array, so that a frame with no face to report gives [] and not null.
    nlohmann::json faces = nlohmann::json::array();
    for (int i = 0; i < SWARM_SIZE; ++i) {
        const MemberPlacement placement = placementOf(swarm, i);
        // Multiplied in the order x, y, z, as successive glRotate calls build up their matrix, so
        // the z turn reaches a point of the cube first. Another order would give another
        // orientation.
        const Matrix turn = times(times(rotation(0, swarm.tiltX[i]), rotation(1, swarm.tiltY[i])),
                                  rotation(2, swarm.tiltZ[i]));
        // A point of the cube, from its middle before the turn, in the world.
        const auto place = [&](const Vector &v) {
            const Vector turned = apply(turn, v);
            return Vector{placement.x + turned[0], placement.y + turned[1], turned[2]};
        };
        for (const FaceFrame &frame : faceFrames) {
            const Vector n = frame.normal;
            const Vector middle = place({n[0] * halfEdge, n[1] * halfEdge, n[2] * halfEdge});
            // The eye is at (0, 0, eyeDistance), looking at the plane z = 0 in which the members'
            // middles lie.
            const Vector fromEye{middle[0], middle[1], middle[2] - eyeDistance};
            // The sight line runs from the eye to the face's own middle, so a cube off to the side
            // is judged in perspective. For an unturned cube at (0, 0), +z gives halfEdge -
            // eyeDistance, which is negative, and is kept; -z gives halfEdge + eyeDistance and is
            // dropped. A face seen exactly edge-on gives 0 and is dropped too.
            if (dot(apply(turn, n), fromEye) >= 0) {
                continue; // turned away from the eye
            }
            const WindowPoint centre = onFrame(middle);
            bool covered = false;
            for (int j = 0; j < SWARM_SIZE; ++j) {
                const WindowPoint other = middles[static_cast<std::size_t>(j)];
                const double apart = std::hypot(other.x - centre.x, other.y - centre.y);
                // The face's pixels lie within one radius of its centre, and the other cube's
                // within one radius of its middle, so at two radii apart or more they cannot meet:
                // with a radius of 40 pixels, from 80 on. Depth is not looked at, so a cube behind
                // the face rules it out as well.
                covered = covered || (j != i && apart < 2 * cubeRadius);
            }
            if (covered) {
                continue;
            }
            nlohmann::json corners = nlohmann::json::array();
            for (const auto &[a, b] : cornerSigns) {
                Vector corner{};
                for (std::size_t k = 0; k < 3; ++k) {
                    // For +x with signs (1, -1) this is (1, 1, -1) * halfEdge. Neighbouring
                    // entries of cornerSigns differ in one sign, so the corners go round the
                    // face's outline without crossing it.
                    corner[k] = (n[k] + a * frame.u[k] + b * frame.v[k]) * halfEdge;
                }
                corners.push_back(asJson(onFrame(place(corner))));
            }
            faces.push_back({{"member", i},
                             {"face", frame.name},
                             {"centre", asJson(centre)},
                             {"corners", corners}});
        }
    }
    return faces;
}
