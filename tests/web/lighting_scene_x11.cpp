// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The scene drawn by the desktop build, in a GLUT window on the X display
// DISPLAY names (a private Xvfb as large as the scene): it writes the frame,
// read back just before the buffer swap, as a PNG to <picture>, and one line
// of JSON on standard output: {"state": the state it drew, as sceneState
// writes it, "faces": where the faces that face the eye show, as
// visibleFaces gives them}.
//
// usage: lighting_scene <picture>
#include <GL/glut.h>

#include <cstdio>
#include <nlohmann/json.hpp>

#include "harness/back_buffer_picture.h"
#include "lighting_scene.h"
#include "visible_faces.h"

// The binary is linked with --wrap=glutSwapBuffers; the linker gives the
// wrapped and real functions their reserved names.
// NOLINTBEGIN(bugprone-reserved-identifier)
namespace {
const char *picturePath = nullptr;
bool written = false;
} // namespace

extern "C" {
void __real_glutSwapBuffers();
void __wrap_glutSwapBuffers() {
    written = writeBackBufferPicture(picturePath);
    __real_glutSwapBuffers();
}
}
// NOLINTEND(bugprone-reserved-identifier)

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fputs("usage: lighting_scene <picture>\n", stderr);
        return 2;
    }
    picturePath = argv[1];
    int glutArgc = 1;
    glutInit(&glutArgc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowPosition(0, 0);
    glutInitWindowSize(sceneWidth, sceneHeight);
    glutCreateWindow("lighting-scene");
    drawScene();
    if (!written) {
        std::fprintf(stderr, "lighting_scene: could not write %s\n", picturePath);
        return 1;
    }
    std::printf("{\"state\":%s,\"faces\":%s}\n", sceneState().c_str(),
                visibleFaces().dump().c_str());
    return 0;
}
