#pragma once

struct SDL_Window;

namespace Engine {

/// Keeps the X server from ending the process behind the app's back. Xlib's default handlers
/// exit on the first error: a window destroyed from outside (`xdotool windowclose`) turns the
/// next frame into a fatal BadDrawable, and a lost connection exits at once. With the guard
/// these only mark the window as lost, so the app quits as on a close (saving on the way out).
/// Does nothing for windows on other video drivers. Main thread only.
class X11Guard {
public:
    /// Installs the process-wide handlers, once. Call it before SDL's video starts: SDL keeps
    /// the handler it finds and puts it back when it closes the display, and that last sync
    /// is where the error of destroying a window that is already gone arrives.
    static void InstallHandlers();
    /// Adds what depends on the display of `window` (GLX's error codes, the exit handler).
    static void Attach(SDL_Window* window);
    /// The window or the connection to the X server went away.
    static bool WindowLost();
};

}  // namespace Engine
