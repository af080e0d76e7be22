#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UiDrawList.h"

namespace Engine {

class Renderer2D;
class Runtime;
class SpriteCache;

/// Lays out and draws every active canvas in the runtime's Render phase: layers in sort order,
/// each depth first, through Renderer2D (masks become clip rectangles, canvas groups scale the
/// alpha). Layout runs every frame; drawing happens every frame in a window, and headless only
/// for frames a capture asked for, since nobody sees the others.
///
/// Without a renderer it still lays out (tests of rectangles and input need no screen).
/// Owns the sprite cache that images load their sprites from.
class UIRenderer {
public:
    UIRenderer(Runtime& runtime, Renderer2D* renderer);
    ~UIRenderer();
    UIRenderer(const UIRenderer&) = delete;
    UIRenderer& operator=(const UIRenderer&) = delete;

    static UIRenderer* Current();

    /// Draws the coming Render phase and saves it as a PNG at `path`; `done` learns whether
    /// the file was written.
    void RequestCapture(std::string path, std::function<void(bool)> done = {});
    bool CapturePending() const { return !_captures.empty(); }
    /// Draws the canvases now (clears the screen first). False without a renderer.
    bool DrawFrame();

    void SetClearColor(Color color) { _clear = color; }
    /// In a window, whether the frame is presented after drawing (on by default).
    void SetPresent(bool present) { _present = present; }
    /// Draw every frame even headless (benchmarks).
    void SetAlwaysDraw(bool always) { _alwaysDraw = always; }
    SpriteCache* Sprites() { return _sprites.get(); }
    Renderer2D* Renderer() { return _renderer; }
    /// Graphics drawn by the last DrawFrame.
    int LastDrawn() const { return _lastDrawn; }

private:
    void OnRender();

    Runtime& _runtime;
    Renderer2D* _renderer;
    std::unique_ptr<SpriteCache> _sprites;
    int _hook = 0;
    Color _clear = Color::Black();
    bool _present = true;
    bool _alwaysDraw = false;
    struct Capture {
        std::string path;
        std::function<void(bool)> done;
    };
    std::vector<Capture> _captures;
    UiDrawList _list;
    int _lastDrawn = 0;
};

}  // namespace Engine
