#pragma once

#include <memory>
#include <string>

#include "engine/render/Renderer2D.h"

union SDL_Event;

namespace Engine {

/// The desktop window: an accelerated SDL_Renderer with vsync, drawn and presented every frame
/// by the UI renderer, and the pump that turns SDL's events into `Input` injections.
///
/// The mouse's left button is the primary pointer; a touch screen's first finger works the same
/// pointer (SDL's synthetic mouse events for touches are ignored, so a touch is never seen
/// twice). Escape, and the Android back button where SDL reports one, are the device back key.
/// A resize sets `Screen` to the new drawable size, so canvas scalers follow it on the next
/// frame. Pointer positions are drawable pixels, which differ from window coordinates on a
/// high-density display.
///
/// The window cannot shrink below 270 x 480 (window coordinates). When the X server destroys
/// it or drops the connection, PumpEvents reports a close instead of the process dying.
class SdlWindow {
public:
    static constexpr int kMinimumWidth = 270;
    static constexpr int kMinimumHeight = 480;

    /// Whether there is a display to open a window on: DISPLAY or WAYLAND_DISPLAY, or an
    /// explicit SDL_VIDEODRIVER other than `dummy` (such as `offscreen`).
    static bool DisplayAvailable();
    /// Null (with the reason logged) when no window can be made.
    static std::unique_ptr<SdlWindow> Open(const std::string& title, int width = 540,
                                           int height = 960);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    Renderer2D& Renderer() { return *_renderer; }
    /// The window's icon from an image file; false (and a warning) when it cannot be read.
    bool SetIcon(const std::string& path);
    /// Drains SDL's event queue into Input. False once the user has closed the window.
    bool PumpEvents();
    bool CloseRequested() const { return _closeRequested; }
    /// A modal error box over the window (for a refusal to start); returns once it is closed.
    void ShowError(const std::string& title, const std::string& message);

private:
    SdlWindow() = default;
    void Handle(const SDL_Event& event);
    Vector2 ToDrawable(float windowX, float windowY) const;
    void SyncScreenSize();

    std::unique_ptr<Renderer2D> _renderer;
    bool _closeRequested = false;
    bool _fingerDown = false;
    long long _finger = 0;
};

}  // namespace Engine
