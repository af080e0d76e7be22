#pragma once

#include <memory>
#include <string>

#include "engine/render/Rect.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace Engine {

/// A sprite drawn in its rectangle, tinted by the colour. Without a sprite it is a plain
/// coloured rectangle. Sliced images keep their 9-slice corners at the sprite's size; filled
/// images show `FillAmount` (0..1) of the picture, horizontally, vertically or as a clock
/// sweep from the top (timers, progress).
class Image : public Graphic {
    GW_COMPONENT(Image, Graphic)
public:
    enum class ImageType { Simple = 0, Sliced = 1, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 4 };
    /// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right,
    /// 2 top, 3 left (where the sweep starts).
    using FillOrigin = int;

    /// The sprite by content key, loaded from the renderer's sprite cache when drawn.
    const std::string& SpriteKey() const { return _spriteKey; }
    void SetSpriteKey(std::string key);
    /// A sprite given directly (overrides the key).
    void SetSprite(std::shared_ptr<const Sprite> sprite);
    /// The sprite in use; null when none is set or no renderer is there to load it.
    std::shared_ptr<const Sprite> GetSprite() const;

    ImageType GetImageType() const { return _type; }
    void SetImageType(ImageType type) { _type = type; }
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { _fillMethod = method; }
    FillOrigin GetFillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(FillOrigin origin) { _fillOrigin = origin; }
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool value) { _fillClockwise = value; }
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool value) { _preserveAspect = value; }
    float PixelsPerUnitMultiplier() const { return _pixelsPerUnitMultiplier; }
    void SetPixelsPerUnitMultiplier(float value);

    /// Sets the rectangle's size to the sprite's size in canvas units.
    void SetNativeSize();

    void Draw(UiDrawContext& context) override;
    void Reflect(FieldVisitor& visitor) override;

private:
    /// The rectangle that shows the picture (preserve aspect fits it inside).
    Rect DrawRect(const Sprite* sprite) const;
    void DrawRadial(UiDrawContext& context, const Sprite* sprite, const Rect& local, Color color);

    std::string _spriteKey;
    std::shared_ptr<const Sprite> _sprite;
    mutable std::shared_ptr<const Sprite> _loaded;
    mutable std::string _loadedKey;
    ImageType _type = ImageType::Simple;
    FillMethod _fillMethod = FillMethod::Radial360;
    FillOrigin _fillOrigin = 0;
    float _fillAmount = 1;
    bool _fillClockwise = true;
    bool _preserveAspect = false;
    float _pixelsPerUnitMultiplier = 1;
};

}  // namespace Engine
