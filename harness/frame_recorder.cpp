// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// Preloaded into the real program (LD_PRELOAD) by scripts/animation: at every
// buffer swap it reads the back buffer, writes it out as the next frame, and
// holds the program until the script asks for the next one (frame_record.h).
// It restores the pixel-pack state it touches, so the program draws as it does
// without the recorder.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "back_buffer_picture.h"
#include "frame_record.h"
#include "swap_hook.h"

namespace {

struct Exchange {
    std::string folder; // empty: not recording
    int drawn = -1;     // write end of the pipe framesDrawnVariable names
    int next = -1;      // read end of the pipe nextFrameVariable names
    unsigned frames = 0;
};

Exchange openExchange() {
    Exchange exchange;
    const char *folder = std::getenv(frameFolderVariable);
    const char *drawn = std::getenv(framesDrawnVariable);
    const char *next = std::getenv(nextFrameVariable);
    if (folder == nullptr || drawn == nullptr || next == nullptr) {
        return exchange;
    }
    // Each open waits for the script to open the other end, in this order.
    exchange.drawn = open(drawn, O_WRONLY | O_CLOEXEC);
    exchange.next = open(next, O_RDONLY | O_CLOEXEC);
    if (exchange.drawn >= 0 && exchange.next >= 0) {
        exchange.folder = folder;
    }
    return exchange;
}

void stopRecording(Exchange &exchange) {
    close(exchange.drawn);
    close(exchange.next);
    exchange = Exchange{};
}

// Says the frame is out, and where, then waits for the line that asks for the
// next.
bool handOver(const Exchange &exchange, const std::string &path) {
    const std::string line = std::to_string(exchange.frames) + " " + path + "\n";
    if (write(exchange.drawn, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
        return false;
    }
    char byte = 0;
    while (read(exchange.next, &byte, 1) == 1) {
        if (byte == '\n') {
            return true;
        }
    }
    return false;
}

} // namespace

void atSwap(SwapBuffers present, Display *display, GLXDrawable drawable) {
    static Exchange exchange = openExchange();
    if (exchange.folder.empty()) {
        present(display, drawable);
        return;
    }
    ++exchange.frames;
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%05u.png", exchange.frames);
    const std::string path = exchange.folder + name;
    const bool written = writeBackBufferPicture(path);
    present(display, drawable);
    if (!written || !handOver(exchange, path)) {
        stopRecording(exchange);
    }
}
