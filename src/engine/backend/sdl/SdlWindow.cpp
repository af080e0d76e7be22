#include "engine/backend/sdl/SdlWindow.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

#include <SDL_image.h>

#include "engine/backend/sdl/GlxPartialPresent.h"
#include "engine/backend/sdl/SdlInputMap.h"
#include "engine/backend/sdl/X11Guard.h"
#include "engine/core/Log.h"
#include "engine/ui/Input.h"
#include "engine/ui/Screen.h"

namespace Engine {

namespace {
bool EnvSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}
}  // namespace

bool SdlWindow::DisplayAvailable() {
    if (EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY")) {
        return true;
    }
    // The dummy driver shows nothing and takes no input: a window there would run unseen
    // until killed, so it counts as no display.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver && *driver && std::string(driver) != "dummy";
}

std::unique_ptr<SdlWindow> SdlWindow::Open(const std::string& title, int width, int height) {
    // Touches come to us as finger events; the synthetic mouse events SDL would add for them
    // are skipped in Handle, and a mouse must not turn into touches either.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    X11Guard::InstallHandlers();
    auto renderer = Renderer2D::CreateWindowed(title, width, height, true);
    if (!renderer) {
        return nullptr;
    }
    std::unique_ptr<SdlWindow> window(new SdlWindow());
    window->_renderer = std::move(renderer);
    // A phone-shaped screen below this cannot lay out the app's screens.
    SDL_SetWindowMinimumSize(window->_renderer->Window(), kMinimumWidth, kMinimumHeight);
    X11Guard::Attach(window->_renderer->Window());
    // Most frames change a few icons: only those are drawn again (software OpenGL under a
    // virtual display otherwise spends a core on unchanged pixels).
    window->_renderer->SetDamageOnly(true);
    // Where presenting copies the whole picture (software OpenGL on X), only they are shown.
    window->_renderer->SetPartialPresent(GlxPartialPresent::For(*window->_renderer));
    window->SyncScreenSize();
    return window;
}

bool SdlWindow::SetIcon(const std::string& path) {
    SDL_Surface* icon = IMG_Load(path.c_str());
    if (!icon) {
        Log::Warning("Window: cannot load the icon " + path + ": " + IMG_GetError());
        return false;
    }
    SDL_SetWindowIcon(_renderer->Window(), icon);
    SDL_FreeSurface(icon);
    return true;
}

SdlWindow::~SdlWindow() = default;

bool SdlWindow::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        Handle(event);
    }
    if (X11Guard::WindowLost() && !_closeRequested) {
        Log::Info("The X server took the window away: quitting as on a close");
        _closeRequested = true;
    }
    return !_closeRequested;
}

Vector2 SdlWindow::ToDrawable(float windowX, float windowY) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(_renderer->Window(), &ww, &wh);
    const float sx = ww > 0 ? static_cast<float>(_renderer->Width()) / static_cast<float>(ww) : 1;
    const float sy = wh > 0 ? static_cast<float>(_renderer->Height()) / static_cast<float>(wh) : 1;
    return {windowX * sx, windowY * sy};
}

void SdlWindow::SyncScreenSize() {
    Screen::SetSize(_renderer->Width(), _renderer->Height());
}

void SdlWindow::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            _closeRequested = true;
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            _renderer->Invalidate();
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    _closeRequested = true;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    SyncScreenSize();
                    _renderer->Invalidate();
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    _renderer->Invalidate();
                    break;
                case SDL_WINDOWEVENT_LEAVE:
                    if (!_fingerDown) {
                        Input::InjectPointerLeave();
                    }
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
                break;
            }
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                Input::InjectPointerDown(ToDrawable(static_cast<float>(event.button.x),
                                                    static_cast<float>(event.button.y)));
            } else {
                Input::InjectPointerUp(ToDrawable(static_cast<float>(event.button.x),
                                                  static_cast<float>(event.button.y)));
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                Input::InjectPointerMove(ToDrawable(static_cast<float>(event.motion.x),
                                                    static_cast<float>(event.motion.y)));
            }
            break;
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) {
                break;
            }
            // SDL's y is positive away from the user; ours towards the end of the list.
            float notches = -event.wheel.preciseY;
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                notches = -notches;
            }
            if (notches != 0) {
                Input::InjectScroll(ToDrawable(static_cast<float>(event.wheel.mouseX),
                                               static_cast<float>(event.wheel.mouseY)),
                                    notches);
            }
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Only the first finger drives the primary pointer; others are ignored until it
            // lifts. Finger positions are 0..1 across the window.
            const Vector2 p{event.tfinger.x * static_cast<float>(_renderer->Width()),
                            event.tfinger.y * static_cast<float>(_renderer->Height())};
            const long long id = static_cast<long long>(event.tfinger.fingerId);
            if (event.type == SDL_FINGERDOWN && !_fingerDown) {
                _fingerDown = true;
                _finger = id;
                Input::InjectPointerDown(p);
            } else if (_fingerDown && id == _finger) {
                if (event.type == SDL_FINGERMOTION) {
                    Input::InjectPointerMove(p);
                } else if (event.type == SDL_FINGERUP) {
                    _fingerDown = false;
                    Input::InjectPointerUp(p);
                }
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (event.key.repeat) {
                break;
            }
            const KeyCode key = SdlInputMap::Key(event.key.keysym.sym);
            if (key == KeyCode::None) {
                break;
            }
            if (event.type == SDL_KEYDOWN) {
                Input::InjectKeyDown(key);
            } else {
                Input::InjectKeyUp(key);
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace Engine

namespace Engine {

void SdlWindow::ShowError(const std::string& title, const std::string& message) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(),
                                 _renderer ? _renderer->Window() : nullptr) != 0) {
        Log::Warning(std::string("The message box could not be shown: ") + SDL_GetError());
    }
}

}  // namespace Engine
