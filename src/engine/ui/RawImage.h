#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Rect.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace Engine {

/// Any texture drawn in its rectangle: a render target, a loaded picture, or pixels a CPU
/// renderer (model icons) hands over each frame. `UvRect` picks the part shown, in 0..1 with
/// (0, 0) at the texture's lower-left corner.
class RawImage : public Graphic {
    GW_COMPONENT(RawImage, Graphic)
public:
    void SetTexture(std::shared_ptr<Texture> texture);
    const std::shared_ptr<Texture>& GetTexture() const { return _texture; }
    /// x, y, width, height in texture fractions.
    Rect UvRect() const { return _uv; }
    void SetUvRect(Rect uv) { _uv = uv; }

    /// Copies RGBA8 pixels (rows top down) to upload when next drawn. `version` lets a caller
    /// hand over the same buffer every frame: an unchanged version is not copied again.
    void SetPixels(int width, int height, const uint8_t* rgba, AlphaMode mode,
                   uint64_t version = 0);
    /// The same without a copy: the buffer is read when the image is next drawn, so a picture
    /// that is never drawn (headless) costs nothing. Whoever fills it keeps it `width` ×
    /// `height` × 4 bytes, or it is not uploaded.
    void SetSharedPixels(std::shared_ptr<const std::vector<uint8_t>> rgba, int width, int height,
                         AlphaMode mode, uint64_t version);

    void Draw(UiDrawContext& context) override;

private:
    std::shared_ptr<Texture> _texture;
    Rect _uv{0, 0, 1, 1};
    std::shared_ptr<const std::vector<uint8_t>> _pending;
    int _pendingW = 0, _pendingH = 0;
    AlphaMode _pendingMode = AlphaMode::Straight;
    uint64_t _version = 0;
};

}  // namespace Engine
