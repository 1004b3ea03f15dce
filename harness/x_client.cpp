// SPDX-FileCopyrightText: 2026 The swarm developers
// SPDX-License-Identifier: MIT
#include "x_client.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XRes.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

int ignoreError(Display * /*display*/, XErrorEvent * /*error*/) { return 0; }

bool viewable(Display *display, Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

// The process whose connection made `window`, as the server knows it (the
// X-Resource extension); -1 if the server cannot tell.
pid_t windowPid(Display *display, Window window) {
    XResClientIdSpec spec{window, XRES_CLIENT_ID_PID_MASK};
    long count = 0;
    XResClientIdValue *ids = nullptr;
    pid_t pid = -1;
    if (XResQueryClientIds(display, 1, &spec, &count, &ids) == Success) {
        for (long i = 0; i < count && pid < 0; ++i) {
            pid = XResGetClientPid(&ids[i]);
        }
        XResClientIdsDestroy(count, ids);
    }
    return pid;
}

// Depth first under `parent`: a viewable window that process `pid` made.
Window findWindowOf(Display *display, Window parent, pid_t pid) {
    Window root = 0;
    Window grandparent = 0;
    Window *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, parent, &root, &grandparent, &children, &count) == 0) {
        return None;
    }
    Window found = None;
    for (unsigned i = 0; i < count && found == None; ++i) {
        if (viewable(display, children[i]) && windowPid(display, children[i]) == pid) {
            found = children[i];
        } else {
            found = findWindowOf(display, children[i], pid);
        }
    }
    XFree(children);
    return found;
}

} // namespace

XClient::XClient(const std::string &display) : display_(XOpenDisplay(display.c_str())) {
    if (display_ == nullptr) {
        std::fprintf(stderr, "cannot connect to X display %s\n", display.c_str());
        std::exit(EXIT_FAILURE);
    }
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) {
        std::fprintf(stderr, "X display %s has no XTest extension\n", display.c_str());
        std::exit(EXIT_FAILURE);
    }
    XSetErrorHandler(ignoreError);
}

XClient::~XClient() { XCloseDisplay(display_); }

std::string XClient::title(Window window) {
    XTextProperty property;
    std::string text;
    if (XGetWMName(display_, window, &property) != 0 && property.value != nullptr) {
        text.assign(reinterpret_cast<const char *>(property.value), property.nitems);
        XFree(property.value);
    }
    return text;
}

Window XClient::waitForWindow(pid_t pid, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    do {
        const Window found = findWindowOf(display_, DefaultRootWindow(display_), pid);
        if (found != None) {
            return found;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < deadline);
    return None;
}

WindowGeometry XClient::geometry(Window window) {
    XWindowAttributes attributes;
    WindowGeometry result;
    if (XGetWindowAttributes(display_, window, &attributes) == 0) {
        return result;
    }
    Window child = 0;
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &result.x, &result.y,
                          &child);
    result.width = attributes.width;
    result.height = attributes.height;
    return result;
}

Capture XClient::capture(Window window) {
    Capture result;
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display_, window, &attributes) == 0) {
        return result;
    }
    XImage *image = XGetImage(display_, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return result;
    }
    result.width = attributes.width;
    result.height = attributes.height;
    result.pixels.reserve(static_cast<size_t>(result.width * result.height));
    for (int y = 0; y < result.height; ++y) {
        for (int x = 0; x < result.width; ++x) {
            result.pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu);
        }
    }
    XDestroyImage(image);
    return result;
}

void XClient::movePointer(int x, int y) {
    XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
    XFlush(display_);
}

void XClient::pressButton(unsigned button) {
    XTestFakeButtonEvent(display_, button, True, CurrentTime);
    XFlush(display_);
}

void XClient::releaseButton(unsigned button) {
    XTestFakeButtonEvent(display_, button, False, CurrentTime);
    XFlush(display_);
}

void XClient::tapKey(unsigned long keysym) {
    const KeyCode code = XKeysymToKeycode(display_, keysym);
    // A symbol on the key's second level (upper case "F") needs Shift held.
    const bool shifted = XkbKeycodeToKeysym(display_, code, 0, 0) != keysym;
    const KeyCode shift = XKeysymToKeycode(display_, XK_Shift_L);
    if (shifted) {
        XTestFakeKeyEvent(display_, shift, True, CurrentTime);
    }
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    if (shifted) {
        XTestFakeKeyEvent(display_, shift, False, CurrentTime);
    }
    XFlush(display_);
}

void XClient::resize(Window window, unsigned width, unsigned height) {
    XResizeWindow(display_, window, width, height);
    XFlush(display_);
}

void XClient::requestClose(Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window, False, NoEventMask, &event);
    XFlush(display_);
}

void XClient::sync() { XSync(display_, False); }
