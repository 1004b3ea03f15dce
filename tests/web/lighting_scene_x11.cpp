// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The scene drawn by the desktop build, in a GLUT window on the X display
// DISPLAY names (a private Xvfb as large as the scene): it writes the frame,
// read back just before the buffer swap, as a binary PPM to <picture>, and
// the state it drew as one line on standard output.
//
// usage: lighting_scene <picture>
#include <GL/glut.h>

#include <cstdio>
#include <vector>

#include "lighting_scene.h"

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
    std::vector<unsigned char> rows(static_cast<size_t>(sceneWidth) * sceneHeight * 3);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, sceneWidth, sceneHeight, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
    if (std::FILE *picture = std::fopen(picturePath, "wb")) {
        std::fprintf(picture, "P6\n%d %d\n255\n", sceneWidth, sceneHeight);
        const size_t row = static_cast<size_t>(sceneWidth) * 3;
        for (int y = sceneHeight - 1; y >= 0; --y) { // OpenGL's rows go upwards
            std::fwrite(rows.data() + static_cast<size_t>(y) * row, 1, row, picture);
        }
        written = std::fclose(picture) == 0;
    }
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
    std::puts(sceneState().c_str());
    return 0;
}
