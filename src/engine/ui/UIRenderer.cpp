/*
 * Runs the UI's part of the render phase: lays out the canvases, draws the visible graphics in
 * list order, writes requested screenshots and presents the frame. The constructor hooks OnRender
 * into the runtime, which calls DrawFrame or, when no picture is needed, only updates the
 * canvases. DrawFrame builds the draw list and hands each graphic a context with its alpha and,
 * for a shadow entry, its colour and offset. Without a renderer the object still works, but
 * captures are reported as failed.
 */
#include "engine/ui/UIRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/SpriteCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/UiAssets.h"
#include "engine/ui/UiDrawContext.h"

namespace Engine {

namespace {
UIRenderer* gCurrent = nullptr;
}

UIRenderer::UIRenderer(Runtime& runtime, Renderer2D* renderer)
    : _runtime(runtime), _renderer(renderer) {
    if (_renderer) {
        _sprites = std::make_unique<SpriteCache>(*_renderer, ContentRoots::FromEnvironment());
        Screen::SetSize(_renderer->Width(), _renderer->Height());
    }
    UiAssets::SetRenderer(_renderer, _sprites.get());
    gCurrent = this;
    // The hook holds a plain pointer to this object, so the destructor has to remove it.
    _hook = _runtime.AddHook(Runtime::Phase::Render, [this] { OnRender(); });
}

UIRenderer::~UIRenderer() {
    _runtime.RemoveHook(_hook);
    // A renderer created later may have taken over as the current one; its shared assets must then
    // be left alone.
    if (gCurrent == this) {
        gCurrent = nullptr;
        UiAssets::SetRenderer(nullptr, nullptr);
    }
}

UIRenderer* UIRenderer::Current() {
    return gCurrent;
}

void UIRenderer::RequestCapture(std::string path, std::function<void(bool)> done) {
    _captures.push_back({std::move(path), std::move(done)});
}

void UIRenderer::OnRender() {
    // A headless renderer draws only when told to or when a capture is waiting.
    const bool draw = _renderer && (!_renderer->IsHeadless() || _alwaysDraw || !_captures.empty());
    if (!draw) {
        // Nobody sees this frame, but layout still settles (sizes that follow text, fitters).
        Canvas::ForceUpdateCanvases();
        for (Capture& c : _captures) {
            Log::Error("Screenshot " + c.path + " not written: no renderer");
            if (c.done) {
                c.done(false);
            }
        }
        _captures.clear();
        return;
    }
    DrawFrame();
    std::vector<Capture> captures;
    // Swapped out first, so that a callback asking for another capture queues it for the next
    // render instead of changing the list being walked.
    captures.swap(_captures);
    for (Capture& c : captures) {
        const bool ok = _renderer->SavePNG(c.path);
        if (!ok) {
            Log::Error("Screenshot " + c.path + " could not be written");
        }
        if (c.done) {
            c.done(ok);
        }
    }
    if (!_renderer->IsHeadless() && _present) {
        _renderer->Present();
    }
}

bool UIRenderer::DrawFrame() {
    if (!_renderer) {
        return false;
    }
    // Set before the list is built, so that building it sees the renderer's current size.
    Screen::SetSize(_renderer->Width(), _renderer->Height());
    _list.Build();
    _renderer->Clear(_clear);
    bool clipOn = false;
    Rect clip;
    int drawn = 0;
    for (const UiDrawList::Item& item : _list.Items()) {
        if (!item.visible || item.alpha <= 0) {
            continue;
        }
        // The clip is changed only when it differs from the previous item's, and at most one
        // pushed here is active at a time.
        if (item.clipped != clipOn || (item.clipped && !(item.clip == clip))) {
            if (clipOn) {
                _renderer->PopClip();
            }
            clipOn = item.clipped;
            clip = item.clip;
            if (clipOn) {
                if (clip.Empty()) {
                    // Pushed even though nothing will be drawn, because clipOn is already set and
                    // the later PopClip needs a match.
                    _renderer->PushClip(clip);
                    continue;
                }
                _renderer->PushClip(clip);
            }
        }
        // Catches further items that share an empty clip, which skip the block above.
        if (clipOn && clip.Empty()) {
            continue;
        }
        UiDrawContext ctx{*_renderer};
        ctx.alpha = item.alpha;
        if (item.shadow) {
            const Shadow& shadow = *item.shadow;
            ctx.shadow = true;
            ctx.shadowColor = shadow.EffectColor();
            ctx.shadowUsesGraphicAlpha = shadow.UseGraphicAlpha();
            // The distance is in canvas units, y up; the screen's y runs down.
            const Matrix4x4 world = item.graphic->GetRectTransform().WorldMatrix();
            const Vector2 d = shadow.EffectDistance();
            const Vector3 v = world.MultiplyVector({d.x, d.y, 0});
            // A distance of (1, -1) under a plain scale of 2 becomes (2, -2) and then (2, 2):
            // right and down on screen.
            ctx.offset = {v.x, -v.y};
        }
        item.graphic->Draw(ctx);
        ++drawn;
    }
    // The last item's clip is still active when the loop ends.
    if (clipOn) {
        _renderer->PopClip();
    }
    _lastDrawn = drawn;
    return true;
}

}  // namespace Engine
