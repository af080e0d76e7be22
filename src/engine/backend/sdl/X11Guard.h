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
    /// Installs the handlers for the display of `window`, once per process.
    static void Install(SDL_Window* window);
    /// The window or the connection to the X server went away.
    static bool WindowLost();
};

}  // namespace Engine
