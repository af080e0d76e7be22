/*
 * Draws a texture, or pixels handed over by the CPU, in the object's rectangle. New pixels wait in
 * a pending slot until the next draw, which uploads them, releases the buffer and then draws the
 * quad.
 */
#include "engine/ui/RawImage.h"

#include <cmath>
#include <cstring>

#include "engine/render/Renderer2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawContext.h"

namespace Engine {

GW_REGISTER_COMPONENT(RawImage)

void RawImage::SetTexture(std::shared_ptr<Texture> texture) {
    _texture = std::move(texture);
    // Pixels still waiting would replace the new texture at the next draw.
    _pending.reset();
}

void RawImage::SetPixels(int width, int height, const uint8_t* rgba, AlphaMode mode,
                         uint64_t version) {
    // An unchanged version is not even copied.
    if (!rgba || (version != 0 && version == _version && _texture)) {
        return;
    }
    SetSharedPixels(std::make_shared<const std::vector<uint8_t>>(
                        rgba, rgba + static_cast<size_t>(width) * height * 4),
                    width, height, mode, version);
}

void RawImage::SetSharedPixels(std::shared_ptr<const std::vector<uint8_t>> rgba, int width,
                               int height, AlphaMode mode, uint64_t version) {
    if (width <= 0 || height <= 0 || !rgba) {
        return;
    }
    if (version != 0 && version == _version && _texture) {
        return;
    }
    _version = version;
    _pending = std::move(rgba);
    _pendingW = width;
    _pendingH = height;
    _pendingMode = mode;
}

void RawImage::Draw(UiDrawContext& ctx) {
    // The buffer is shared, so its length is checked at the moment of reading: 64 × 32 pixels need
    // exactly 8192 bytes.
    if (_pending && _pending->size() == static_cast<size_t>(_pendingW) * _pendingH * 4) {
        // Updating in place needs equal size and alpha mode, a texture that is no render target,
        // and one this renderer owns.
        const bool reuse = _texture && _texture->Width() == _pendingW &&
                           _texture->Height() == _pendingH && !_texture->IsRenderTarget() &&
                           _texture->Content() == _pendingMode && ctx.renderer.Owns(*_texture);
        if (reuse) {
            ctx.renderer.UpdateTexture(*_texture, _pending->data());
        } else {
            _texture =
                ctx.renderer.CreateTexture(_pendingW, _pendingH, _pendingMode, _pending->data());
        }
    }
    // Comes before the early returns, so even a fully transparent image lets its buffer go.
    _pending.reset();
    const Color color = ctx.Resolve(FinalColor(ctx.alpha));
    if (color.a <= 0) {
        return;
    }
    QuadParams quad;
    quad.tint = color;
    if (!ctx.PlaceShifted(GetRectTransform(), GetRectTransform().GetRect(), quad)) {
        return;
    }
    if (!_texture) {
        ctx.renderer.FillRect(quad.destination, color);
        return;
    }
    const float tw = static_cast<float>(_texture->Width());
    const float th = static_cast<float>(_texture->Height());
    // The fractions count from the bottom but the source rows from the top, so y is flipped:
    // height 100 with y 0 and h 0.25 starts at row 75.
    quad.source = {static_cast<int>(std::lround(_uv.x * tw)),
                   static_cast<int>(std::lround((1 - _uv.y - _uv.h) * th)),
                   static_cast<int>(std::lround(_uv.w * tw)),
                   static_cast<int>(std::lround(_uv.h * th))};
    ctx.renderer.DrawQuad(*_texture, quad);
}

}  // namespace Engine
