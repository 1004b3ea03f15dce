// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
#include "machine.h"

#include <GL/gl.h>
#include <GL/glx.h>
#include <fstream>
#include <stddef.h>
#include <sys/utsname.h>
#include <thread>

namespace {

// The value of the first line of `path` that starts with `name`, after its
// separator (":" or "=") and without surrounding blanks or quotes.
std::string lineValue(const char *path, const std::string &name) {
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        // Only the start of the line is compared, and a line shorter than the name simply differs,
        // so blank lines are skipped.
        if (line.compare(0, name.size(), name) != 0) {
            continue;
        }
        // The search starts after the name and stops at the first separator, so a later ":" or "="
        // stays part of the value.
        const size_t separator = line.find_first_of(":=", name.size());
        if (separator == std::string::npos) {
            continue;
        }
        // A blank value makes this search fail and gives "", which stays distinct from the
        // "unknown" of a missing name.
        const size_t first = line.find_first_not_of(" \t\"", separator + 1);
        const size_t last = line.find_last_not_of(" \t\"");
        return first == std::string::npos ? "" : line.substr(first, last - first + 1);
    }
    // A file that cannot be opened ends here too, as its first getline fails.
    return "unknown";
}

std::string glString(GLenum name) {
    // glGetString returns null on an error, and a std::string must not be built from null.
    const auto *text = reinterpret_cast<const char *>(glGetString(name));
    return text != nullptr ? text : "unknown";
}

// The strings of the renderer the server's GLX gives programs, read from a
// context on a 1 × 1 off-screen buffer.
void describeRenderer(Display *display, Machine &machine) {
    // Set before anything can fail, so that each way out leaves both strings filled.
    machine.renderer = machine.glVersion = "unknown";
    const int configAttributes[] = {GLX_DRAWABLE_TYPE, GLX_PBUFFER_BIT, GLX_RENDER_TYPE,
                                    GLX_RGBA_BIT, None};
    int count = 0;
    GLXFBConfig *configs =
        glXChooseFBConfig(display, DefaultScreen(display), configAttributes, &count);
    if (configs == nullptr || count == 0) {
        return;
    }
    const int bufferAttributes[] = {GLX_PBUFFER_WIDTH, 1, GLX_PBUFFER_HEIGHT, 1, None};
    const GLXPbuffer buffer = glXCreatePbuffer(display, configs[0], bufferAttributes);
    const GLXContext context =
        glXCreateNewContext(display, configs[0], GLX_RGBA_TYPE, nullptr, True);
    // The strings can be read only while the context is current, so both are copied into the
    // machine before it is released.
    if (context != nullptr && glXMakeContextCurrent(display, buffer, buffer, context)) {
        machine.renderer = glString(GL_RENDERER);
        machine.glVersion = glString(GL_VERSION);
        // A context that is still current would not be destroyed until it is released.
        glXMakeContextCurrent(display, None, None, nullptr);
    }
    if (context != nullptr) {
        glXDestroyContext(display, context);
    }
    glXDestroyPbuffer(display, buffer);
    XFree(static_cast<void *>(configs));
}

} // namespace

Machine describeMachine(Display *display) {
    Machine machine;
    machine.cpu = lineValue("/proc/cpuinfo", "model name");
    machine.cores = std::thread::hardware_concurrency();
    describeRenderer(display, machine);
    // X.Org numbers its releases 1.21.1.7 as 12101007, and calls that 21.1.7.
    const int release = XVendorRelease(display);
    // For 12101007 the first division gives 121, and the remainder by 100 drops the leading 1 to
    // leave 21; the second gives 12101 and so 1; the last three digits give 7.
    machine.xServer = std::string(XServerVendor(display)) + " " +
                      std::to_string(release / 100000 % 100) + "." +
                      std::to_string(release / 1000 % 100) + "." + std::to_string(release % 1000);
    utsname names{};
    // If uname fails, the kernel stays an empty string.
    if (uname(&names) == 0) {
        machine.kernel = std::string(names.sysname) + " " + names.release + " " + names.version;
    }
    machine.system = lineValue("/etc/os-release", "PRETTY_NAME");
    return machine;
}
