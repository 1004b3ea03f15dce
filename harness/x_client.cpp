// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
#include "x_client.h"

#include "polling.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XRes.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

#include <initializer_list>
#include <utility>

#include "set_up_failure.h"

namespace {

// Xlib's default handler ends the process on a protocol error. Windows here may vanish between two
// requests, so errors are dropped and the callers go by what each call returns.
int ignoreError(Display * /*display*/, XErrorEvent * /*error*/) { return 0; }

bool viewable(Display *display, Window window) {
    XWindowAttributes attributes;
    // IsViewable requires every ancestor to be mapped too; a mapped window inside an unmapped one
    // does not count.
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
        // Stops at the first entry that yields a process id; XResGetClientPid gives -1 for an
        // entry that holds none.
        for (long i = 0; i < count && pid < 0; ++i) {
            pid = XResGetClientPid(&ids[i]);
        }
        XResClientIdsDestroy(count, ids);
    }
    return pid;
}

// Where `window` stands in the tree (XQueryTree): its root, its parent and its
// children, bottom first; all None and none if the window has gone.
struct TreePlace {
    Window root = None;
    Window parent = None;
    std::vector<Window> children;
};

TreePlace treePlace(Display *display, Window window) {
    TreePlace place;
    Window *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, window, &place.root, &place.parent, &children, &count) == 0) {
        return {};
    }
    // A window without children gives a null list, which leaves the vector empty.
    if (children != nullptr) {
        place.children.assign(children, children + count);
        XFree(children);
    }
    return place;
}

bool classed(Display *display, Window window) {
    XClassHint hint{};
    if (XGetClassHint(display, window, &hint) == 0) {
        return false;
    }
    // Only the presence of the property matters, but Xlib allocates both strings for the caller,
    // who must free them.
    XFree(hint.res_name);
    XFree(hint.res_class);
    return true;
}

// What a window found must be besides the process's own.
struct Wanted {
    bool evenUnmapped = false; // viewable or not
    bool classed = false;      // with a WM_CLASS
};

// Depth first under `parent`: a window that process `pid` made, as `wanted`.
Window findWindowOf(Display *display, Window parent, pid_t pid, Wanted wanted = {}) {
    // A child is tested before its own descendants, so the outermost match on a branch wins. The
    // search also descends into children that do not match: a window manager may put the program's
    // window inside a frame that belongs to the manager's own process.
    for (const Window child : treePlace(display, parent).children) {
        if ((wanted.evenUnmapped || viewable(display, child)) && windowPid(display, child) == pid &&
            (!wanted.classed || classed(display, child))) {
            return child;
        }
        const Window found = findWindowOf(display, child, pid, wanted);
        if (found != None) {
            return found;
        }
    }
    return None;
}

// A client message about `window` to the window manager, which listens on the
// root window for them.
void sendToWindowManager(Display *display, Window window, const char *type,
                         std::initializer_list<long> data) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, type, False);
    event.xclient.format = 32;
    int i = 0;
    // The message has room for five longs, so `data` may hold no more than that; slots not given
    // stay zero from the initialisation above.
    for (const long value : data) {
        event.xclient.data.l[i++] = value;
    }
    // A window manager selects these substructure events on the root window, so this mask is what
    // delivers the message to it.
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
}

} // namespace

XClient::XClient(const std::string &display) : connection_(XOpenDisplay(display.c_str())) {
    if (connection_ == nullptr) {
        throw SetUpFailure("cannot connect to X display " + display);
    }
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (!XTestQueryExtension(connection_, &event, &error, &major, &minor)) {
        // A constructor that throws gets no destructor call, so the connection is closed here.
        XCloseDisplay(connection_);
        throw SetUpFailure("X display " + display + " has no XTest extension");
    }
    // The handler is set for the whole process, not for this connection alone, and stays in place
    // after the client is destroyed.
    XSetErrorHandler(ignoreError);
}

XClient::~XClient() { XCloseDisplay(connection_); }

bool XClient::hasAnyWindowOf(pid_t pid) {
    // Accepts unmapped windows as well, and asks for no WM_CLASS.
    return findWindowOf(connection_, DefaultRootWindow(connection_), pid, Wanted{true, false}) !=
           None;
}

std::string XClient::title(Window window) {
    XTextProperty property;
    std::string text;
    if (XGetWMName(connection_, window, &property) != 0 && property.value != nullptr) {
        // The bytes are copied as they stand, in whatever encoding the property has; utf8Title
        // reads the UTF-8 name. A window with no name gives an empty string.
        text.assign(reinterpret_cast<const char *>(property.value), property.nitems);
        XFree(property.value);
    }
    return text;
}

std::string XClient::utf8Title(Window window) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *value = nullptr;
    std::string text;
    // The length is counted in 32-bit units, so 1 << 20 allows 4 MiB. A property of a type other
    // than UTF8_STRING comes back with no items, and so gives an empty title.
    if (XGetWindowProperty(connection_, window, XInternAtom(connection_, "_NET_WM_NAME", False), 0,
                           1 << 20, False, XInternAtom(connection_, "UTF8_STRING", False), &type,
                           &format, &count, &after, &value) == Success &&
        value != nullptr) {
        if (format == 8) {
            text.assign(reinterpret_cast<const char *>(value), count);
        }
        XFree(value);
    }
    return text;
}

std::vector<IconPicture> XClient::icon(Window window) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *value = nullptr;
    std::vector<IconPicture> pictures;
    if (XGetWindowProperty(connection_, window, XInternAtom(connection_, "_NET_WM_ICON", False), 0,
                           1 << 22, False, XA_CARDINAL, &type, &format, &count, &after,
                           &value) != Success ||
        value == nullptr) {
        return pictures;
    }
    // Width, height, then the pixels, for each picture in turn; Xlib hands
    // 32-bit items over as longs.
    const auto *items = reinterpret_cast<const unsigned long *>(value);
    // Needs room for a width and a height at each round. With 6 items and a 2 by 2 picture, the
    // header takes 2 and the pixels 4; `at` is then 6 and the loop ends.
    for (unsigned long at = 0; format == 32 && at + 2 <= count;) {
        IconPicture picture;
        picture.width = static_cast<int>(items[at]);
        picture.height = static_cast<int>(items[at + 1]);
        const unsigned long size = items[at] * items[at + 1];
        at += 2;
        // The loop's condition guarantees that `at` is at most `count` here, so the subtraction
        // cannot wrap. A picture whose pixels are cut short is left out, and reading stops, since
        // no later header could be located.
        if (size > count - at) {
            break;
        }
        for (unsigned long i = 0; i < size; ++i) {
            picture.pixels.push_back(static_cast<std::uint32_t>(items[at + i]));
        }
        at += size;
        pictures.push_back(std::move(picture));
    }
    XFree(value);
    return pictures;
}

Window XClient::waitForWindow(pid_t pid, std::chrono::milliseconds timeout, bool classed) {
    Window found = None;
    waitUntil(
        [&] {
            // Searches the whole tree again at each asking, as windows come, go and are reparented
            // meanwhile. Only a viewable window is taken, and None is returned if there is still
            // none at the end.
            found = findWindowOf(connection_, DefaultRootWindow(connection_), pid,
                                 Wanted{false, classed});
            return found != None;
        },
        timeout);
    return found;
}

WindowGeometry XClient::geometry(Window window) {
    XWindowAttributes attributes;
    WindowGeometry result;
    if (XGetWindowAttributes(connection_, window, &attributes) == 0) {
        return result;
    }
    Window child = 0;
    // The position in the attributes is relative to the parent, which may be a window manager's
    // frame. Translating the window's own (0, 0) to the root gives the place on the screen.
    XTranslateCoordinates(connection_, window, DefaultRootWindow(connection_), 0, 0, &result.x,
                          &result.y, &child);
    result.width = attributes.width;
    result.height = attributes.height;
    return result;
}

Capture XClient::capture(Window window) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(connection_, window, &attributes) == 0) {
        return {};
    }
    // The window can shrink after its size is read. The server then refuses the image, and the
    // overload below returns an empty capture.
    return capture(window, attributes.width, attributes.height);
}

Capture XClient::capture(Window window, int width, int height) {
    Capture result;
    XImage *image = XGetImage(connection_, window, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return result;
    }
    result.width = width;
    result.height = height;
    result.pixels.reserve(static_cast<size_t>(result.width) * static_cast<size_t>(result.height));
    for (int y = 0; y < result.height; ++y) {
        for (int x = 0; x < result.width; ++x) {
            // Pixels are stored row by row from the top. The mask keeps the low 24 bits, so
            // whatever an image of 32 bits a pixel carries in its top byte cannot upset
            // comparisons of colours.
            result.pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu);
        }
    }
    XDestroyImage(image);
    return result;
}

void XClient::movePointer(int x, int y) {
    XTestFakeMotionEvent(connection_, DefaultScreen(connection_), x, y, CurrentTime);
    // Xlib buffers requests; without the flush the event could stay in this process while the
    // caller waits for its effect. The other input methods flush for the same reason.
    XFlush(connection_);
}

void XClient::pressButton(unsigned button) {
    XTestFakeButtonEvent(connection_, button, True, CurrentTime);
    XFlush(connection_);
}

void XClient::releaseButton(unsigned button) {
    XTestFakeButtonEvent(connection_, button, False, CurrentTime);
    XFlush(connection_);
}

void XClient::tapKey(unsigned long keysym) {
    const KeyCode code = XKeysymToKeycode(connection_, keysym);
    // A symbol on the key's second level (upper case "F") needs Shift held.
    const bool shifted = XkbKeycodeToKeysym(connection_, code, 0, 0) != keysym;
    // `shifted` compares the key's unshifted symbol with the one wanted: XK_F is on the key whose
    // first level is "f", so Shift is needed, while Escape is on its key's first level and goes
    // without.
    const KeyCode shift = XKeysymToKeycode(connection_, XK_Shift_L);
    if (shifted) {
        XTestFakeKeyEvent(connection_, shift, True, CurrentTime);
    }
    XTestFakeKeyEvent(connection_, code, True, CurrentTime);
    XTestFakeKeyEvent(connection_, code, False, CurrentTime);
    // Shift is released after the key, so that it is down for the whole tap and not left held for
    // later input.
    if (shifted) {
        XTestFakeKeyEvent(connection_, shift, False, CurrentTime);
    }
    XFlush(connection_);
}

void XClient::resize(Window window, unsigned width, unsigned height) {
    XResizeWindow(connection_, window, width, height);
    XFlush(connection_);
}

void XClient::requestClose(Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(connection_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] =
        static_cast<long>(XInternAtom(connection_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // Goes straight to the window, as a window manager's own close request would, so it works with
    // no manager running. With an empty event mask the server delivers it to the client that
    // created the window.
    XSendEvent(connection_, window, False, NoEventMask, &event);
    XFlush(connection_);
}

void XClient::closeThroughWindowManager(Window window) {
    // Source 2: a pager or the like, acting for the user.
    sendToWindowManager(connection_, window, "_NET_CLOSE_WINDOW", {CurrentTime, 2});
}

void XClient::iconify(Window window) {
    // The manager is asked to iconify the window rather than the window being unmapped directly.
    sendToWindowManager(connection_, window, "WM_CHANGE_STATE", {IconicState});
}

void XClient::activate(Window window) {
    // Here the source comes first and the time second, the reverse of the order in
    // _NET_CLOSE_WINDOW.
    sendToWindowManager(connection_, window, "_NET_ACTIVE_WINDOW", {2, CurrentTime});
}

void XClient::maximize(Window window) {
    // The action that adds states, as opposed to removing (0) or toggling (2) them, so a window
    // already maximized stays so. Both directions travel in one message, and the final 2 is again
    // the source.
    const long add = 1;
    sendToWindowManager(
        connection_, window, "_NET_WM_STATE",
        {add, static_cast<long>(XInternAtom(connection_, "_NET_WM_STATE_MAXIMIZED_VERT", False)),
         static_cast<long>(XInternAtom(connection_, "_NET_WM_STATE_MAXIMIZED_HORZ", False)), 2});
}

long XClient::windowManagerState(Window window) {
    const Atom wmState = XInternAtom(connection_, "WM_STATE", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    // The answer when the property is absent, as for a window that no manager has taken charge of.
    long state = WithdrawnState;
    if (XGetWindowProperty(connection_, window, wmState, 0, 2, False, wmState, &type, &format,
                           &count, &after, &data) == Success &&
        data != nullptr) {
        if (format == 32 && count >= 1) {
            // Items of format 32 are handed over as longs, whatever the size of a long; the first
            // is the state.
            state = reinterpret_cast<long *>(data)[0];
        }
        XFree(data);
    }
    return state;
}

Window XClient::topLevel(Window window) {
    // Climbs until the parent is the root: the result is the manager's frame if the window was
    // reparented, else the window itself. If a window on the way has gone, the result is None.
    for (;;) {
        const TreePlace place = treePlace(connection_, window);
        if (place.root == None) {
            return None;
        }
        if (place.parent == place.root) {
            return window;
        }
        window = place.parent;
    }
}

// Returns once the server has handled every request sent so far, which a flush alone does not
// ensure.
void XClient::sync() { XSync(connection_, False); }

int XClient::contentUpdates(Window window, std::chrono::milliseconds span) {
    int eventBase = 0;
    int errorBase = 0;
    if (!XDamageQueryExtension(connection_, &eventBase, &errorBase)) {
        throw SetUpFailure("the X server has no XDamage extension");
    }
    // At this level an event comes only when the damage turns from empty to non-empty. Drawing
    // several times before the damage is subtracted therefore counts as one update.
    const Damage damage = XDamageCreate(connection_, window, XDamageReportNonEmpty);
    int updates = 0;
    // Counting goes on throughout the span: the events are drained at every asking.
    holdsThroughout(
        [&] {
            // XPending also flushes the output buffer, which sends off the creation of the damage
            // and each subtraction.
            while (XPending(connection_) > 0) {
                XEvent event;
                XNextEvent(connection_, &event);
                // Extension events are numbered from a base the server assigns, so the type is
                // known only at run time. Other events on this connection are taken off the queue
                // and dropped.
                if (event.type == eventBase + XDamageNotify) {
                    ++updates;
                    XDamageSubtract(connection_, damage, None, None); // report the next change too
                }
            }
            return true;
        },
        span, std::chrono::milliseconds(10));
    XDamageDestroy(connection_, damage);
    sync();
    return updates;
}
