// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// GLUT's subset on a web page: the callbacks the program registers, called
// when the page (page.js) passes on the browser's events and frames. A frame
// is one idle step and at most one display, so the animation advances once
// per frame the browser draws, as a desktop's swap paced by its display does.
//
// The window keeps the size the program gave it, whatever size the page shows
// the canvas at: the canvas is fitted to the room the page leaves it, and its
// drawing buffer has as many pixels as the screen shows there.
#include <GL/freeglut.h>

#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "page.h"

namespace {

constexpr const char *canvas = "#canvas"; // the page's canvas, as html5.h finds it
constexpr const char *room = "#room";     // the part of the page the canvas may fill

// GLUT's state: the next window's mode and the callbacks the program registered.
struct Glut {
    unsigned int displayMode; // GLUT_* flags for the next window
    int width;                // the window's width, pixels
    int height;               // and its height
    int bufferWidth;          // the canvas's drawing buffer, pixels; 0 until fitted
    int bufferHeight;         // and its height
    double shownWidth;        // the canvas's width on the page, CSS pixels
    double shownHeight;       // and its height
    int pointerX;             // the pointer's last window pixel,
    int pointerY;             // which key callbacks are given
    bool redisplay;           // a redraw has been requested
    // The registered callbacks, each null until the program registers it.
    void (*display)();                         // draws a frame
    void (*reshape)(int, int);                 // takes the window's size
    void (*keyboard)(unsigned char, int, int); // takes an ordinary key
    void (*special)(int, int, int);            // takes a special key
    void (*passiveMotion)(int, int);           // takes the pointer's movement
    void (*idle)();                            // runs at the start of each frame
} glut = {GLUT_RGB, 300,   300,     0,       0,       0.0,     0.0,     0,
          0,        false, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

// The keys the browser names (KeyboardEvent.key) that are no character, as
// GLUT passes them on: control characters on its ordinary channel, GLUT's
// codes on its special one. Keys neither names, such as Shift, GLUT does not pass on.
struct NamedKey {
    const char *name;
    int code;
    bool special; // on the special channel, else on the ordinary one
};
constexpr NamedKey namedKeys[] = {
    {"Backspace", '\b', false},
    {"Tab", '\t', false},
    {"Enter", '\r', false},
    {"Escape", '\x1b', false},
    {"Delete", '\x7f', false},
    {"F1", GLUT_KEY_F1, true},
    {"F2", GLUT_KEY_F2, true},
    {"F3", GLUT_KEY_F3, true},
    {"F4", GLUT_KEY_F4, true},
    {"F5", GLUT_KEY_F5, true},
    {"F6", GLUT_KEY_F6, true},
    {"F7", GLUT_KEY_F7, true},
    {"F8", GLUT_KEY_F8, true},
    {"F9", GLUT_KEY_F9, true},
    {"F10", GLUT_KEY_F10, true},
    {"F11", GLUT_KEY_F11, true},
    {"F12", GLUT_KEY_F12, true},
    {"ArrowLeft", GLUT_KEY_LEFT, true},
    {"ArrowUp", GLUT_KEY_UP, true},
    {"ArrowRight", GLUT_KEY_RIGHT, true},
    {"ArrowDown", GLUT_KEY_DOWN, true},
    {"PageUp", GLUT_KEY_PAGE_UP, true},
    {"PageDown", GLUT_KEY_PAGE_DOWN, true},
    {"Home", GLUT_KEY_HOME, true},
    {"End", GLUT_KEY_END, true},
    {"Insert", GLUT_KEY_INSERT, true},
};

// The character a key's name is, if it is one character of Latin-1 (in
// UTF-8, one byte below 0x80, or two that make a code point below 256), as
// GLUT's ordinary channel takes it; -1 otherwise.
int latin1Character(const char *name) {
    const auto byte = [&](int i) { return static_cast<unsigned char>(name[i]); };
    if (byte(0) != 0 && byte(0) < 0x80 && byte(1) == 0) {
        return byte(0);
    }
    if ((byte(0) == 0xC2 || byte(0) == 0xC3) && (byte(1) & 0xC0) == 0x80 && byte(2) == 0) {
        return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
    }
    return -1;
}

void ordinaryKey(int key) {
    if (glut.keyboard != nullptr) {
        glut.keyboard(static_cast<unsigned char>(key), glut.pointerX, glut.pointerY);
    }
}

void specialKey(int key) {
    if (glut.special != nullptr) {
        glut.special(key, glut.pointerX, glut.pointerY);
    }
}

// A WebGL 1 context on the canvas as the display mode asks, current; false
// where the browser offers none.
bool makeContext() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE;
    attributes.depth = (glut.displayMode & GLUT_DEPTH) != 0 ? EM_TRUE : EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE; // a GLUT window is not multisampled unless asked
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    // WebGL 1's core is all the subset uses: asking the browser for each of
    // its extensions would delay the first frame.
    attributes.enableExtensionsByDefault = EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(canvas, &attributes);
    return context > 0 &&
           emscripten_webgl_make_context_current(context) == EMSCRIPTEN_RESULT_SUCCESS;
}

// Shows the canvas in the window's shape, as large as the room allows but no
// larger than the window in CSS pixels, and gives it a drawing buffer of the
// device pixels it covers (devicePixelRatio per CSS pixel), so that it is
// sharp on any screen. Run at every frame, it follows a resized window, a
// zoom and a move to a screen of another ratio.
void fitCanvas() {
    double roomWidth = 0.0;
    double roomHeight = 0.0;
    emscripten_get_element_css_size(room, &roomWidth, &roomHeight);
    const double scale = std::min({1.0, roomWidth / glut.width, roomHeight / glut.height});
    const double ratio = emscripten_get_device_pixel_ratio();
    // Centred in the room, the canvas starts on a whole device pixel only if
    // the room's device pixels beside it are even: an odd one is given to them.
    const auto devicePixels = [&](int windowPixels, double roomPixels) {
        const auto pixels = std::max(2L, std::lround(windowPixels * scale * ratio));
        return static_cast<int>(pixels - (std::lround(roomPixels * ratio) - pixels) % 2);
    };
    const int bufferWidth = devicePixels(glut.width, roomWidth);
    const int bufferHeight = devicePixels(glut.height, roomHeight);
    const double shownWidth = bufferWidth / ratio;
    const double shownHeight = bufferHeight / ratio;
    if (bufferWidth == glut.bufferWidth && bufferHeight == glut.bufferHeight &&
        shownWidth == glut.shownWidth && shownHeight == glut.shownHeight) {
        return;
    }
    glut.bufferWidth = bufferWidth;
    glut.bufferHeight = bufferHeight;
    glut.shownWidth = shownWidth;
    glut.shownHeight = shownHeight;
    emscripten_set_element_css_size(canvas, shownWidth, shownHeight);
    emscripten_set_canvas_element_size(canvas, bufferWidth, bufferHeight);
    fixed_function::scaleToDrawingBuffer(
        static_cast<GLfloat>(static_cast<double>(bufferWidth) / glut.width),
        static_cast<GLfloat>(static_cast<double>(bufferHeight) / glut.height));
}

// The window pixel at `fraction` of the way along an edge `pixels` long.
int windowPixel(double fraction, int pixels) {
    return std::clamp(static_cast<int>(std::floor(fraction * pixels)), 0, pixels - 1);
}

} // namespace

void glutInit(int * /*argc*/, char ** /*argv*/) {}

void glutInitDisplayMode(unsigned int mode) { glut.displayMode = mode; }

void glutInitWindowPosition(int /*x*/, int /*y*/) {}

void glutInitWindowSize(int width, int height) {
    glut.width = width;
    glut.height = height;
}

int glutCreateWindow(const char *title) {
    emscripten_set_window_title(title);
    if (!makeContext()) {
        return 0;
    }
    fixed_function::start();
    fitCanvas();
    return 1;
}

void glutDisplayFunc(void (*callback)()) { glut.display = callback; }

void glutReshapeFunc(void (*callback)(int, int)) { glut.reshape = callback; }

void glutKeyboardFunc(void (*callback)(unsigned char, int, int)) { glut.keyboard = callback; }

void glutSpecialFunc(void (*callback)(int, int, int)) { glut.special = callback; }

void glutPassiveMotionFunc(void (*callback)(int, int)) { glut.passiveMotion = callback; }

void glutIdleFunc(void (*callback)()) { glut.idle = callback; }

void glutInitErrorFunc(void (* /*callback*/)(const char *, va_list)) {}

void glutMainLoop() {
    if (glut.reshape != nullptr) {
        glut.reshape(glut.width, glut.height);
    }
    glut.redisplay = true; // a new window is drawn once
    // Back to the browser without returning from main, which would end the
    // program; the page calls it from now on.
    emscripten_unwind_to_js_event_loop();
}

void glutPostRedisplay() { glut.redisplay = true; }

void glutSwapBuffers() {}

EMSCRIPTEN_KEEPALIVE void cubeswarmFrame() {
    fitCanvas();
    if (glut.idle != nullptr) {
        glut.idle();
    }
    if (glut.redisplay && glut.display != nullptr) {
        glut.redisplay = false;
        glut.display();
    }
}

EMSCRIPTEN_KEEPALIVE void cubeswarmContextRestored() {
    fixed_function::restart();
    glut.redisplay = true;
}

EMSCRIPTEN_KEEPALIVE void cubeswarmPointerMoved(double across, double down) {
    glut.pointerX = windowPixel(across, glut.width);
    glut.pointerY = windowPixel(down, glut.height);
    if (glut.passiveMotion != nullptr) {
        glut.passiveMotion(glut.pointerX, glut.pointerY);
    }
}

EMSCRIPTEN_KEEPALIVE void cubeswarmKeyPressed(const char *name) {
    const int character = latin1Character(name);
    if (character >= 0) {
        ordinaryKey(character);
        return;
    }
    for (const NamedKey &key : namedKeys) {
        if (std::strcmp(key.name, name) == 0) {
            if (key.special) {
                specialKey(key.code);
            } else {
                ordinaryKey(key.code);
            }
            return;
        }
    }
}
