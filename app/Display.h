#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace Engine {
class EventSystem;
class HeadlessScreen;
class Renderer2D;
class Runtime;
class SdlWindow;
class UIRenderer;
}  // namespace Engine

namespace Gigglewick::Shell {

class Application;

/// What the app draws on and takes input from: a desktop window, or headless an offscreen
/// screen of the simulated device's size. It outlives restarts; each runtime the app starts
/// gets a fresh event system and UI renderer on it (`Connect`). Declare it before the
/// Application it connects to, so that it goes after the app's last runtime.
class Display {
public:
    /// The window, or null when it cannot be opened (the reason is logged).
    static std::unique_ptr<Display> OpenWindow();
    /// The offscreen screen; its size comes from the device profile at the first start.
    static std::unique_ptr<Display> Headless();
    ~Display();

    /// Hooks the display into every start and stop of `app`.
    void Connect(Application& app);
    bool IsWindow() const { return _window != nullptr; }
    /// Window: drains its events into Input; false once it was closed. Headless: true.
    bool PumpEvents();
    /// Saves what the screen shows now as a PNG. Headless this draws the current state
    /// without advancing time; in a window the next presented frame is saved.
    bool Screenshot(const std::filesystem::path& path, std::string& error);
    Engine::UIRenderer* Ui() { return _ui.get(); }
    /// In a window, a message box the user closes; headless nothing (the log has the line).
    void ShowError(const std::string& message);

    /// The `screen` of the device profile ({"width": W, "height": H}), or 1080 x 1920.
    static void ProfileScreenSize(Application& app, int& width, int& height);
    /// The `screen.dpi` of the device profile, or 420.
    static float ProfileDpi(Application& app);

private:
    Display() = default;
    void Attach(Engine::Runtime* runtime);
    Engine::Renderer2D* Renderer();
    /// Headless the profile's density; in a window that density scaled by the window's
    /// height over the profile's.
    void SyncDpi();

    Application* _app = nullptr;
    std::unique_ptr<Engine::SdlWindow> _window;
    std::unique_ptr<Engine::HeadlessScreen> _offscreen;
    bool _offscreenFailed = false;
    bool _iconSet = false;
    float _profileDpi = 420;
    int _profileHeight = 1920;
    std::unique_ptr<Engine::EventSystem> _events;
    std::unique_ptr<Engine::UIRenderer> _ui;
};

}  // namespace Gigglewick::Shell
