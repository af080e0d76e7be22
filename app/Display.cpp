/*
 * Ties the app's runtimes to a window or an offscreen surface. `Connect` registers a hook through
 * which `Attach` drops the event system and UI renderer of the old runtime and builds new ones for
 * the next, while the window or surface itself is kept. `Attach` also reads the device profile for
 * size and density, and `PumpEvents` keeps the density in step with the window's height. Headless
 * mode is simply the absence of `_window`, which the methods test.
 */
#include "app/Display.h"

#include "app/Application.h"
#include "engine/backend/headless/HeadlessScreen.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UIRenderer.h"
#include "platform/sim/SimDevice.h"

namespace Gigglewick::Shell {

namespace {
constexpr int kDefaultWidth = 1080;
constexpr int kDefaultHeight = 1920;
constexpr int kLargest = 8192;
constexpr float kDefaultDpi = 420;
constexpr const char* kWindowIcon = "sprites/app_icon.png";
}  // namespace

std::unique_ptr<Display> Display::OpenWindow() {
    auto window = Engine::SdlWindow::Open("Gigglewick");
    if (!window) {
        return nullptr;
    }
    std::unique_ptr<Display> display(new Display());
    display->_window = std::move(window);
    return display;
}

std::unique_ptr<Display> Display::Headless() {
    return std::unique_ptr<Display>(new Display());
}

Display::~Display() {
    // Releases the UI renderer and event system explicitly, in the order `Attach` keeps, before
    // the members they draw on are destroyed.
    Attach(nullptr);
}

void Display::Connect(Application& app) {
    _app = &app;
    if (_window && !_iconSet) {
        // Content roots are known once the app exists.
        std::string error;
        auto icon = Engine::Content::Resolve(kWindowIcon, &error);
        _iconSet = icon && _window->SetIcon(icon->string());
        if (!icon) {
            Engine::Log::Warning("Window: no icon: " + error);
        }
    }
    // The hook captures `this`, so the display must stay alive for as long as the app may call it.
    app.SetRuntimeHook([this](Engine::Runtime* runtime) { Attach(runtime); });
}

// The defaults are set first, so each early return leaves a usable size. A missing `screen` is
// accepted silently; a malformed one is logged, and one bad side discards both.
void Display::ProfileScreenSize(Application& app, int& width, int& height) {
    width = kDefaultWidth;
    height = kDefaultHeight;
    if (!app.SimDevice()) {
        return;
    }
    const auto& state = app.SimDevice()->State();
    if (!state.contains("screen")) {
        return;
    }
    const auto& screen = state["screen"];
    // The order of the tests matters: reading a missing key from a const JSON value is undefined,
    // so `contains` must come before the lookup.
    auto valid = [&](const char* key) {
        return screen.is_object() && screen.contains(key) && screen[key].is_number_integer() &&
               screen[key].get<int>() > 0 && screen[key].get<int>() <= kLargest;
    };
    if (!valid("width") || !valid("height")) {
        Engine::Log::Warning(
            "Device profile: \"screen\" should be {\"width\": W, \"height\": H} "
            "with 1 to 8192 pixels each; using 1080 x 1920");
        return;
    }
    width = screen["width"].get<int>();
    height = screen["height"].get<int>();
}

float Display::ProfileDpi(Application& app) {
    if (!app.SimDevice()) {
        return kDefaultDpi;
    }
    const auto& state = app.SimDevice()->State();
    if (!state.contains("screen") || !state["screen"].is_object() ||
        !state["screen"].contains("dpi")) {
        return kDefaultDpi;
    }
    const auto& dpi = state["screen"]["dpi"];
    // The limits themselves are accepted: 60 and 1000 pass, 59.9 falls back to 420.
    if (!dpi.is_number() || dpi.get<double>() < 60 || dpi.get<double>() > 1000) {
        Engine::Log::Warning("Device profile: \"screen.dpi\" should be 60 to 1000; using 420");
        return kDefaultDpi;
    }
    return dpi.get<float>();
}

void Display::SyncDpi() {
    // The window shows the profile's phone scaled to fit, so its density scales along.
    float dpi = _profileDpi;
    if (_window) {
        // With a 1920 pixel high profile at 420 dpi, a window 960 pixels high gets 420 * 960 /
        // 1920 = 210 dpi. `ProfileScreenSize` yields a height of at least 1, so the division is
        // defined.
        dpi *= static_cast<float>(Engine::Screen::Height()) / static_cast<float>(_profileHeight);
    }
    Engine::Screen::SetDpi(dpi);
}

Engine::Renderer2D* Display::Renderer() {
    if (_window) {
        return &_window->Renderer();
    }
    return _offscreen ? &_offscreen->Renderer() : nullptr;
}

void Display::Attach(Engine::Runtime* runtime) {
    // The UI renderer unhooks itself from the runtime, so it goes first, while both exist.
    _ui.reset();
    _events.reset();
    if (!runtime) {
        return;
    }
    // A new run starts with nothing pressed, whatever the last one left held.
    Engine::Input::Reset();
    // The surface is created once, at the first runtime, and reused after restarts. A failed
    // attempt is remembered and not repeated.
    if (!_window && !_offscreen && !_offscreenFailed && _app) {
        int width = 0, height = 0;
        ProfileScreenSize(*_app, width, height);
        _offscreen = Engine::HeadlessScreen::Create(width, height);
        // Without a surface the run goes on laid out but undrawn; screenshots then fail.
        _offscreenFailed = !_offscreen;
    }
    if (_app) {
        int width = 0;
        // Read again for each runtime; only the height is kept, as the scale in `SyncDpi` needs no
        // width.
        ProfileScreenSize(*_app, width, _profileHeight);
        _profileDpi = ProfileDpi(*_app);
    }
    SyncDpi();
    _events = std::make_unique<Engine::EventSystem>(*runtime);
    // `Renderer()` is null when the offscreen surface could not be created.
    _ui = std::make_unique<Engine::UIRenderer>(*runtime, Renderer());
    _ui->SetClearColor(Engine::Color{0.07f, 0.06f, 0.12f, 1});
}

void Display::ShowError(const std::string& message) {
    if (_window) {
        _window->ShowError("Gigglewick", message);
    }
}

bool Display::PumpEvents() {
    if (!_window) {
        return true;
    }
    const bool open = _window->PumpEvents();
    // The events just handled may have resized the window, so the density is worked out again.
    SyncDpi();
    return open;
}

bool Display::Screenshot(const std::filesystem::path& path, std::string& error) {
    if (!_ui) {
        error = "no screen to capture (the app is not running)";
        return false;
    }
    std::error_code ec;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), ec);
        // `create_directories` reports no error for a folder that already exists, so only a real
        // failure ends here.
        if (ec) {
            error = "cannot create " + path.parent_path().string() + ": " + ec.message();
            return false;
        }
    }
    // In a window, true means only that the capture was requested: the file does not exist yet,
    // and a later write failure is not reported through `error`.
    if (_window) {
        _ui->RequestCapture(path.string());
        return true;
    }
    if (!_offscreen) {
        error = "no offscreen surface to draw on";
        return false;
    }
    if (!_offscreen->Capture(*_ui, path.string())) {
        error = "could not draw or write " + path.string();
        return false;
    }
    return true;
}

}  // namespace Gigglewick::Shell
