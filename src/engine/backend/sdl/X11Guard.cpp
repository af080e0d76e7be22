#include "engine/backend/sdl/X11Guard.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <atomic>

#include "engine/core/Log.h"

namespace Engine {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

std::atomic<bool> gLost{false};
XErrorHandler gPrevious = nullptr;

int OnError(Display* display, XErrorEvent* error) {
    // The window's drawable or the window itself is gone: nothing more can be shown.
    if (error->error_code == BadDrawable || error->error_code == BadWindow) {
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

}  // namespace

void X11Guard::Install(SDL_Window* window) {
    static bool installed = false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (installed || !window || !SDL_GetWindowWMInfo(window, &info) ||
        info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    // SDL loads libX11 on its own; its symbols come from that very copy.
    void* x11 = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!x11) {
        return;
    }
    installed = true;
    using SetError = XErrorHandler (*)(XErrorHandler);
    using SetIoError = XIOErrorHandler (*)(XIOErrorHandler);
    using SetIoExit = void (*)(Display*, XIOErrorExitHandler, void*);
    if (auto set = reinterpret_cast<SetError>(::dlsym(x11, "XSetErrorHandler"))) {
        gPrevious = set(&OnError);
    }
    if (auto set = reinterpret_cast<SetIoError>(::dlsym(x11, "XSetIOErrorHandler"))) {
        set(&OnConnectionLost);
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

void X11Guard::Install(SDL_Window*) {}
bool X11Guard::WindowLost() {
    return false;
}

#endif

}  // namespace Engine
