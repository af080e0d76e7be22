#pragma once

#include <memory>
#include <string>

#include "engine/render/Renderer2D.h"

namespace Engine {

class UIRenderer;

/// The screen of a headless run: an offscreen software renderer of the simulated device's size
/// (no display, no video subsystem). Nobody looks at an ordinary headless frame, so the UI
/// renderer only lays those out; `Capture` draws the current frame with the same code the
/// window uses and writes it as a PNG.
class HeadlessScreen {
public:
    /// Null (with the reason logged) when the surface cannot be made.
    static std::unique_ptr<HeadlessScreen> Create(int width, int height);

    Renderer2D& Renderer() { return *_renderer; }
    /// Lays out and draws what `ui` shows now, without advancing time, and saves it at `path`.
    /// False, with an error logged, when it cannot be drawn or written.
    bool Capture(UIRenderer& ui, const std::string& path);

private:
    HeadlessScreen() = default;
    std::unique_ptr<Renderer2D> _renderer;
};

}  // namespace Engine
