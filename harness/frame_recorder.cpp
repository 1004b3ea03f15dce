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
    int drawn = -1;     // write end of framesDrawnPipe
    int next = -1;      // read end of nextFramePipe
    unsigned frames = 0;
};

Exchange openExchange() {
    Exchange exchange;
    const char *folder = std::getenv(frameFolderVariable);
    if (folder == nullptr) {
        return exchange;
    }
    // Each open waits for the script to open the other end, in this order.
    exchange.drawn =
        open((std::string(folder) + "/" + framesDrawnPipe).c_str(), O_WRONLY | O_CLOEXEC);
    exchange.next = open((std::string(folder) + "/" + nextFramePipe).c_str(), O_RDONLY | O_CLOEXEC);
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

// Says the frame is out, then waits for the line that asks for the next.
bool handOver(const Exchange &exchange) {
    const std::string number = std::to_string(exchange.frames) + "\n";
    if (write(exchange.drawn, number.data(), number.size()) !=
        static_cast<ssize_t>(number.size())) {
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
    char name[64];
    std::snprintf(name, sizeof name, frameFileFormat, exchange.frames);
    const bool written = writeBackBufferPicture(exchange.folder + "/" + name);
    present(display, drawable);
    if (!written || !handOver(exchange)) {
        stopRecording(exchange);
    }
}
