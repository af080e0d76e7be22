#include "engine/backend/headless/HeadlessScreen.h"

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UIRenderer.h"

namespace Engine {

std::unique_ptr<HeadlessScreen> HeadlessScreen::Create(int width, int height) {
    auto renderer = Renderer2D::CreateHeadless(width, height);
    if (!renderer) {
        return nullptr;
    }
    std::unique_ptr<HeadlessScreen> screen(new HeadlessScreen());
    screen->_renderer = std::move(renderer);
    Screen::SetSize(screen->_renderer->Width(), screen->_renderer->Height());
    return screen;
}

bool HeadlessScreen::Capture(UIRenderer& ui, const std::string& path) {
    if (ui.Renderer() != _renderer.get()) {
        Log::Error("Screenshot " + path + " not written: the UI draws elsewhere");
        return false;
    }
    // A change made since the last frame (a restart, a label set by a command) has not been
    // laid out yet; the frame's own Render phase would have done it.
    Canvas::UpdateRootCanvases();
    for (Canvas* canvas : Canvas::Active()) {
        if (canvas->IsRootCanvas()) {
            LayoutRebuilder::Rebuild(canvas->GetGameObject());
        }
    }
    if (!ui.DrawFrame()) {
        Log::Error("Screenshot " + path + " not written: nothing to draw with");
        return false;
    }
    if (!_renderer->SavePNG(path)) {
        Log::Error("Screenshot " + path + " could not be written");
        return false;
    }
    return true;
}

}  // namespace Engine
