// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
#include "app.h"

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "swarm/swarm.h"

// Last: it defines min and max as macros. It declares XESetWireToEvent.
#include <X11/Xlibint.h>

namespace {

using WireToEvent = Bool (*)(Display *, XEvent *, xEvent *);

// What the failure handlers need to know of the window.
struct WindowWatch {
    const char *programName;       // the window title, and the name GLUT's messages carry
    Window window;                 // the program's window once it exists, else None
    WireToEvent readDestroyNotify; // Xlib's own reader of that event
    bool destroyed;                // another client destroyed the window
} watch;

const char *windowTitle(int argc, char **argv) {
    return argc > 0 && argv[0] != nullptr && argv[0][0] != '\0' ? argv[0] : "cubeswarm";
}

// `text` with each control character and DEL written as an escape (\n, \t,
// \x1b), so that a program name or display name, which may hold anything,
// keeps a message to one line and sends the terminal nothing to act on.
std::string escaped(const std::string &text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7f) {
            const char *const hex = "0123456789abcdef";
            out += {'\\', 'x', hex[byte >> 4], hex[byte & 0xf]};
        } else {
            out += c;
        }
    }
    return out;
}

// Writes `text`, escaped, and a newline to standard error in one piece and
// ends the process. _exit, not exit: the exit hooks of GLUT and Mesa would
// talk to a dead connection, or wait on a lock held by the X call that failed.
[[noreturn]] void endWith(const std::string &text) {
    const std::string line = escaped(text) + '\n';
    const ssize_t written = write(STDERR_FILENO, line.data(), line.size());
    static_cast<void>(written); // nothing is left to do if even this fails
    _exit(1);
}

void endWithWindowDestroyed() {
    endWith("cubeswarm: its window was destroyed by another X client");
}

int endOnLostConnection(Display *display) {
    endWith(std::string("cubeswarm: lost the connection to the X server ") +
            DisplayString(display));
}

int endOnXError(Display *display, XErrorEvent *error) {
    if (watch.window != None && error->resourceid == watch.window) {
        endWithWindowDestroyed(); // nothing else makes a request on it fail
    }
    char text[256];
    XGetErrorText(display, error->error_code, text, sizeof text);
    endWith("cubeswarm: X error on " + std::string(DisplayString(display)) + ": " + text +
            " (request " + std::to_string(error->request_code) + "." +
            std::to_string(error->minor_code) + ")");
}

void endOnGlutError(const char *format, va_list arguments) {
    char message[1024]; // GLUT's messages are a line; a longer one is cut
    std::vsnprintf(message, sizeof message, format, arguments);
    endWith(std::string("freeglut (") + watch.programName + "): " + message);
}

// GLUT reads the window's DestroyNotify and drops it; this sees it first.
Bool noteDestroyNotify(Display *display, XEvent *event, xEvent *wire) {
    const Bool converted = watch.readDestroyNotify(display, event, wire);
    if (converted != False && event->xdestroywindow.window == watch.window) {
        watch.destroyed = true; // acted on in idle, which runs only while the program goes on
    }
    return converted;
}

} // namespace

void openWindow(int &argc, char **argv) {
    watch.programName = windowTitle(argc, argv);
    XSetIOErrorHandler(endOnLostConnection);
    XSetErrorHandler(endOnXError);
    glutInitErrorFunc(endOnGlutError);
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_DEPTH | GLUT_RGB);
    // Set after glutInit, so they override any -geometry GLUT was given.
    glutInitWindowPosition(0, 0);
    glutInitWindowSize(windowWidth, windowHeight);
    glutCreateWindow(watch.programName);
    Display *display = glXGetCurrentDisplay();
    watch.window = glXGetCurrentDrawable();
    watch.readDestroyNotify = XESetWireToEvent(display, DestroyNotify, noteDestroyNotify);
    // A DestroyNotify read while GLUT was still creating the window came too
    // early for the hook; a request on the window then fails instead.
    XWindowAttributes attributes;
    XGetWindowAttributes(display, watch.window, &attributes);
}

void idle() {
    if (watch.destroyed) {
        endWithWindowDestroyed();
    }
    advanceSwarm();
    glutPostRedisplay();
}
