// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// Built into the probes preloaded into a Windows program under wine (add_probe).
// There the program's OpenGL calls reach the host's libGL through wine's X11
// driver, which links none of libGL's functions but finds each by name: the
// OpenGL ones with dlsym, the GLX ones with glXGetProcAddressARB. A function
// a probe takes over is found by name as the probe's own, just as a call
// the program links binds to it; every other lookup finds what it would
// without the probe.
#include <GL/gl.h>
#include <GL/glx.h>
#include <dlfcn.h>

namespace {

using Lookup = void *(*)(void *, const char *);
using ProcAddressLookup = __GLXextFuncPtr (*)(const GLubyte *);

// libc's own dlsym, by the version glibc exports it at since 2.34.
void *libcLookup(void *handle, const char *name) {
    static const auto lookup = reinterpret_cast<Lookup>(dlvsym(RTLD_NEXT, "dlsym", "GLIBC_2.34"));
    return lookup(handle, name);
}

// The probe itself: its handle, and where it lies in memory.
struct Probe {
    void *handle;
    void *base;
};

// The probe's own definition of `name`, if it has one; otherwise null.
void *probesOwn(const char *name) {
    static const Probe probe = [] {
        Dl_info info{};
        dladdr(reinterpret_cast<void *>(&probesOwn), &info);
        return Probe{dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD), info.dli_fbase};
    }();
    // Looked up in the probe's handle, found first in the probe, then in
    // the libraries it links: only the first is its own.
    void *found = libcLookup(probe.handle, name);
    Dl_info info{};
    return found != nullptr && dladdr(found, &info) != 0 && info.dli_fbase == probe.base ? found
                                                                                         : nullptr;
}

} // namespace

// A lookup relative to its caller (RTLD_NEXT) is passed on as it is: libc
// takes this probe for the caller, which is right for the probes' own
// lookups of what they take over, and wine's processes make no other.
extern "C" void *dlsym(void *handle, const char *name) {
    void *found = libcLookup(handle, name);
    if (found == nullptr || handle == RTLD_NEXT) {
        return found;
    }
    void *own = probesOwn(name);
    return own != nullptr ? own : found;
}

extern "C" __GLXextFuncPtr glXGetProcAddressARB(const GLubyte *name) {
    static const auto next =
        reinterpret_cast<ProcAddressLookup>(libcLookup(RTLD_NEXT, "glXGetProcAddressARB"));
    const __GLXextFuncPtr found = next(name);
    void *own = found == nullptr ? nullptr : probesOwn(reinterpret_cast<const char *>(name));
    return own != nullptr ? reinterpret_cast<__GLXextFuncPtr>(own) : found;
}
