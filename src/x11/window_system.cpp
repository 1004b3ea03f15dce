// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The window system where GLUT runs on X11: a lost connection, an X error and
// the window's destruction by another client each end the program with one
// line on standard error.
#include "app/window_system.h"

#include <GL/glx.h>

#include <csignal>
#include <string>

#include "app/failure.h"

// Last: it defines min and max as macros. It declares XESetWireToEvent.
#include <X11/Xlibint.h>

namespace {

using WireToEvent = Bool (*)(Display *, XEvent *, xEvent *);

// What the failure handlers need to know of the window.
struct WindowWatch {
    Window window;                 // the program's window once it exists, else None
    WireToEvent readDestroyNotify; // Xlib's own reader of that event
    bool destroyed;                // another client destroyed the window
} watch;

[[noreturn]] void endWithWindowDestroyed() {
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

// GLUT reads the window's DestroyNotify and drops it; this sees it first.
Bool noteDestroyNotify(Display *display, XEvent *event, xEvent *wire) {
    const Bool converted = watch.readDestroyNotify(display, event, wire);
    if (converted != False && event->xdestroywindow.window == watch.window) {
        watch.destroyed = true; // acted on in idle, which runs only while the program goes on
    }
    return converted;
}

} // namespace

void ignoreOtherSystemsSettings() {}

void watchTheWindowSystem() {
    // A write to an X connection the server has just closed then fails with
    // EPIPE, and the lost-connection handler reports it, instead of SIGPIPE
    // killing the process.
    std::signal(SIGPIPE, SIG_IGN);
    XSetIOErrorHandler(endOnLostConnection);
    XSetErrorHandler(endOnXError);
}

void watchTheWindow() {
    Display *display = glXGetCurrentDisplay();
    watch.window = glXGetCurrentDrawable();
    watch.readDestroyNotify = XESetWireToEvent(display, DestroyNotify, noteDestroyNotify);
    // A DestroyNotify read while GLUT was still creating the window came too
    // early for the hook; a request on the window then fails instead.
    XWindowAttributes attributes;
    XGetWindowAttributes(display, watch.window, &attributes);
}

void endIfTheWindowIsGone() {
    if (watch.destroyed) {
        endWithWindowDestroyed();
    }
}
