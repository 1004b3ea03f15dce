// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// A test's own connection to an X server: finding a program's window, reading
// its pixels, and driving it with real input events (XTest) and window-manager
// requests.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "capture.h"

// One picture of a window's icon, as _NET_WM_ICON holds it: row by row, each
// pixel 0xAARRGGBB, its colour not multiplied by its alpha.
struct IconPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

struct WindowGeometry {
    int x = 0; // position of the top-left corner on the screen
    int y = 0;
    int width = 0;
    int height = 0;
};

class XClient {
public:
    // Connects to `display`, or throws a SetUpFailure; X errors (a window that
    // has gone) are ignored rather than ending the test.
    explicit XClient(const std::string &display);
    ~XClient();
    XClient(const XClient &) = delete;
    XClient &operator=(const XClient &) = delete;

    Display *connection() const { return connection_; } // for a test's own Xlib calls

    // A viewable window that process `pid` made, as the server knows it
    // (X-Resource), found anywhere in the tree, so also once a window manager
    // has reparented it; None if none appears within `timeout`. Matching by
    // process keeps a test from reading an earlier run's window that has not
    // yet gone. With `classed`, only one that has a WM_CLASS: wine gives one
    // to every window of a Windows program, and none to the 1 x 1 windows of
    // its own that it makes in the same process.
    Window waitForWindow(pid_t pid, std::chrono::milliseconds timeout, bool classed = false);
    // Whether process `pid` has made a window, viewable or not, now.
    bool hasAnyWindowOf(pid_t pid);
    std::string title(Window window);
    // The title as desktops show it, in UTF-8 (_NET_WM_NAME); empty if the
    // window has none.
    std::string utf8Title(Window window);
    // The pictures of the window's icon, at each size it gives one
    // (_NET_WM_ICON); none if it gives none.
    std::vector<IconPicture> icon(Window window);
    WindowGeometry geometry(Window window);
    // The window's pixels; an empty capture if the window cannot be read.
    Capture capture(Window window);
    // The pixels of its top-left `width` x `height`, which must lie on the
    // screen (as of a window larger than the screen).
    Capture capture(Window window, int width, int height);

    // Input through XTest: every press is paired with its release, then flushed.
    void movePointer(int x, int y);
    void pressButton(unsigned button);
    void releaseButton(unsigned button);
    void tapKey(unsigned long keysym);
    // Resizes the window as a window manager or a person dragging its border does.
    void resize(Window window, unsigned width, unsigned height);
    // Asks the window to close, as a window manager does (WM_DELETE_WINDOW).
    void requestClose(Window window);

    // Requests to the window manager, sent to the root window as pagers, task
    // bars and the manager's own buttons send them.
    // Close the window (_NET_CLOSE_WINDOW).
    void closeThroughWindowManager(Window window);
    // Iconify it (WM_CHANGE_STATE); activating it again restores it
    // (_NET_ACTIVE_WINDOW).
    void iconify(Window window);
    void activate(Window window);
    // Maximise it (_NET_WM_STATE), within the screen.
    void maximize(Window window);
    // The window's ICCCM state (WM_STATE), as the window manager sets it:
    // NormalState, IconicState, or WithdrawnState where it has none.
    long windowManagerState(Window window);
    // The window that holds `window` as a child of the root: a window
    // manager's frame about it, or the window itself where none reparented it.
    Window topLevel(Window window);
    // Waits until the server has handled everything sent so far.
    void sync();
    // How many times the window's contents change within `span`, as the
    // server sees them (XDamage): at most one for each frame drawn.
    int contentUpdates(Window window, std::chrono::milliseconds span);

private:
    Display *connection_ = nullptr;
};
