#include "engine/backend/sdl/X11Guard.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdlib>

#include "engine/core/Log.h"

namespace Engine {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

std::atomic<bool> gLost{false};
XErrorHandler gPrevious = nullptr;
int gGlxErrors = -1;  // the first error code of the GLX extension, when there is one

bool DrawableGone(int code) {
    if (code == BadDrawable || code == BadWindow) {
        return true;
    }
    // GLX's own: GLXBadDrawable, GLXBadCurrentWindow, GLXBadCurrentDrawable, GLXBadWindow.
    const int glx = code - gGlxErrors;
    return gGlxErrors >= 0 && (glx == 2 || glx == 5 || glx == 11 || glx == 12);
}

int OnError(Display* display, XErrorEvent* error) {
    // The window's drawable or the window itself is gone: nothing more can be shown. Which
    // request notices first depends on timing (a shared-memory put, a GLX swap, ...).
    if (DrawableGone(error->error_code)) {
        gLost = true;
        return 0;
    }
    return gPrevious ? gPrevious(display, error) : 0;
}

int OnConnectionLost(Display*) {
    gLost = true;
    return 0;
}

void NoExit(Display*, void*) {
    // Returning leaves the connection dead but the process alive; Xlib calls on it do nothing.
}

void* LoadX11() {
    // The very library SDL loads for itself (dlopen gives the same copy), so both share the
    // process-wide handlers.
    static void* x11 = ::dlopen("libX11.so.6", RTLD_NOW);
    return x11;
}

}  // namespace

void X11Guard::InstallHandlers() {
    static bool installed = false;
    const char* display = std::getenv("DISPLAY");
    if (installed || !display || !*display) {
        return;
    }
    void* x11 = LoadX11();
    if (!x11) {
        return;
    }
    installed = true;
    using SetError = XErrorHandler (*)(XErrorHandler);
    using SetIoError = XIOErrorHandler (*)(XIOErrorHandler);
    if (auto set = reinterpret_cast<SetError>(::dlsym(x11, "XSetErrorHandler"))) {
        gPrevious = set(&OnError);
    }
    if (auto set = reinterpret_cast<SetIoError>(::dlsym(x11, "XSetIOErrorHandler"))) {
        set(&OnConnectionLost);
    }
}

void X11Guard::Attach(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    void* x11 = LoadX11();
    if (!x11 || !window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    using SetIoExit = void (*)(Display*, XIOErrorExitHandler, void*);
    using QueryExtension = int (*)(Display*, const char*, int*, int*, int*);
    if (auto query = reinterpret_cast<QueryExtension>(::dlsym(x11, "XQueryExtension"))) {
        int opcode = 0, events = 0, errors = 0;
        if (query(info.info.x11.display, "GLX", &opcode, &events, &errors)) {
            gGlxErrors = errors;
        }
    }
    // libX11 1.7 and newer: without an exit handler of our own a lost connection still exits.
    if (auto set = reinterpret_cast<SetIoExit>(::dlsym(x11, "XSetIOErrorExitHandler"))) {
        set(info.info.x11.display, &NoExit, nullptr);
    }
}

bool X11Guard::WindowLost() {
    return gLost;
}

#else

void X11Guard::InstallHandlers() {}
void X11Guard::Attach(SDL_Window*) {}
bool X11Guard::WindowLost() {
    return false;
}

#endif

}  // namespace Engine
