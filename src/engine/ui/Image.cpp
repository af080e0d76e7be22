/*
 * Draws a sprite or a plain colour into the component's rectangle. Draw finds the sprite through
 * GetSprite, fits the rectangle with DrawRect, trims it for a partial fill and then hands a quad
 * to the renderer; a partial radial fill leaves that path early and builds a triangle fan in
 * DrawRadial. Rectangles are in UI space with y pointing up, while texel rows run downwards, so
 * vertical trimming and texture coordinates are flipped. A directly set sprite takes precedence
 * over one loaded by key.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/render/Renderer2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiAssets.h"
#include "engine/ui/UiDrawContext.h"

namespace Engine {

GW_REGISTER_COMPONENT(Image)

namespace {
// Canvas units per texel: sprites authored at 100 texels per unit show one texel per unit.
float UnitsPerTexel(const Sprite& sprite) {
    // A sprite with 200 pixels per unit gives 0.5. Zero or negative values fall back to 1 rather
    // than dividing by them.
    return sprite.pixelsPerUnit > 0 ? 100.0f / sprite.pixelsPerUnit : 1.0f;
}
}  // namespace

// The direct sprite must be dropped, or GetSprite would keep returning it over the new key.
// Nothing is loaded here; the key mismatch makes the next GetSprite fetch it.
void Image::SetSpriteKey(std::string key) {
    _spriteKey = std::move(key);
    _sprite.reset();
}

// The sprite's key is copied so that Reflect reports it. Null clears only the direct sprite: the
// key stays, and GetSprite loads by it again.
void Image::SetSprite(std::shared_ptr<const Sprite> sprite) {
    _sprite = std::move(sprite);
    if (_sprite) {
        _spriteKey = _sprite->key;
    }
}

std::shared_ptr<const Sprite> Image::GetSprite() const {
    if (_sprite) {
        return _sprite;
    }
    if (_spriteKey.empty()) {
        return nullptr;
    }
    // The cache is mutable so this const getter can fill it. A load that returned null is tried
    // again on the next call, while a successful one is kept until the key changes.
    if (!_loaded || _loadedKey != _spriteKey) {
        _loaded = UiAssets::GetSprite(_spriteKey);
        _loadedKey = _spriteKey;
    }
    return _loaded;
}

void Image::SetFillAmount(float amount) {
    _fillAmount = Mathf::Clamp01(amount);
}

void Image::SetPixelsPerUnitMultiplier(float value) {
    // The lower limit matters because Draw divides the border scale by this value.
    _pixelsPerUnitMultiplier = value > 0.01f ? value : 0.01f;
}

void Image::SetNativeSize() {
    auto sprite = GetSprite();
    if (!sprite) {
        return;
    }
    RectTransform& rt = GetRectTransform();
    // A sprite 64 texels wide at 50 pixels per unit becomes 128 canvas units wide. Without a
    // sprite the rectangle is left as it was.
    const float k = UnitsPerTexel(*sprite);
    rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, sprite->Width() * k);
    rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, sprite->Height() * k);
}

Rect Image::DrawRect(const Sprite* sprite) const {
    Rect r = GetRectTransform().GetRect();
    if (!_preserveAspect || !sprite || sprite->Height() <= 0 || r.h <= 0) {
        return r;
    }
    const float spriteAspect = sprite->Width() / sprite->Height();
    const float rectAspect = r.w / r.h;
    const Vector2 pivot = GetRectTransform().Pivot();
    // The wider shape is limited by width, the narrower by height, and the pivot shares out the
    // slack. A square sprite in a 200 by 100 rectangle becomes 100 wide and, with pivot 0.5, moves
    // right by 50.
    if (spriteAspect > rectAspect) {
        const float h = r.w / spriteAspect;
        r.y += (r.h - h) * pivot.y;
        r.h = h;
    } else {
        const float w = r.h * spriteAspect;
        r.x += (r.w - w) * pivot.x;
        r.w = w;
    }
    return r;
}

void Image::Draw(UiDrawContext& ctx) {
    auto spritePtr = GetSprite();
    const Sprite* sprite = spritePtr.get();
    const Color color = ctx.Resolve(FinalColor(ctx.alpha));
    if (color.a <= 0) {
        return;
    }
    Rect local = DrawRect(sprite);
    const RectTransform& rt = GetRectTransform();
    if (_type == ImageType::Filled && _fillAmount <= 0) {
        return;
    }
    // A full radial fill needs no fan and goes on as an ordinary quad.
    if (_type == ImageType::Filled && _fillMethod == FillMethod::Radial360 && _fillAmount < 1) {
        DrawRadial(ctx, sprite, local, color);
        return;
    }
    QuadParams quad;
    quad.tint = color;
    RectInt source = sprite ? sprite->rect : RectInt{};
    if (_type == ImageType::Filled && _fillAmount < 1) {
        // Rectangle and source are cut by the same fraction so the picture is revealed, not
        // squashed. At 0.25, a 200 wide rectangle loses 150 and a 64 texel source loses 48; origin
        // 1 also shifts both left edges by those amounts, keeping the right part.
        const float f = _fillAmount;
        if (_fillMethod == FillMethod::Horizontal) {
            const float cut = local.w * (1 - f);
            const int texCut = sprite ? static_cast<int>(std::lround(source.w * (1 - f))) : 0;
            if (_fillOrigin == 1) {
                local.x += cut;
                source.x += texCut;
            }
            local.w -= cut;
            source.w -= texCut;
        } else {
            const float cut = local.h * (1 - f);
            const int texCut = sprite ? static_cast<int>(std::lround(source.h * (1 - f))) : 0;
            if (_fillOrigin == 1) {
                local.y += cut;  // filled from the top: the bottom is cut away
            } else {
                source.y += texCut;  // texel rows run top down
            }
            local.h -= cut;
            source.h -= texCut;
        }
    }
    if (!ctx.PlaceShifted(rt, local, quad)) {
        return;
    }
    if (!sprite || !sprite->texture) {
        if (quad.rotation == 0) {
            ctx.renderer.FillRect(quad.destination, color);
            return;
        }
    }
    quad.source = source;
    if (sprite && sprite->texture && _type == ImageType::Sliced && !sprite->border.IsZero()) {
        // Corners keep their authored size in canvas units, shown at the canvas's scale.
        const float unitsToPixels = quad.destination.w / std::max(local.w, 0.0001f);
        const float borderScale = UnitsPerTexel(*sprite) / _pixelsPerUnitMultiplier * unitsToPixels;
        ctx.renderer.DrawSliced(*sprite->texture, quad, sprite->border, borderScale);
        return;
    }
    if (sprite && sprite->texture) {
        ctx.renderer.DrawQuad(*sprite->texture, quad);
    } else {
        ctx.renderer.FillRect(quad.destination, color);
    }
}

void Image::DrawRadial(UiDrawContext& ctx, const Sprite* sprite, const Rect& local, Color color) {
    // A clock sweep: a fan from the centre through the rectangle's corners that lie inside the
    // swept angle. Angles run counter-clockwise from +x in UI space.
    const Matrix4x4 world = GetRectTransform().WorldMatrix();
    const float pi = 3.14159265f;
    const float startAngles[4] = {-pi / 2, 0, pi / 2, pi};  // bottom, right, top, left
    const float start = startAngles[std::clamp(_fillOrigin, 0, 3)];
    // Clockwise is negative because angles grow counter-clockwise: a quarter fill from the top
    // runs from pi / 2 down to 0, the right side.
    const float sweep = 2 * pi * _fillAmount * (_fillClockwise ? -1.0f : 1.0f);
    const Vector2 c{local.x + local.w / 2, local.y + local.h / 2};
    // Casts a ray from the centre and stops at whichever side it meets first. In a 200 by 100
    // rectangle, 45 degrees reaches the top after about 70.7, at 50 right and 50 up. A ray
    // parallel to a side gets a huge distance for it, so the other side wins.
    auto boundary = [&](float a) {
        const float dx = std::cos(a), dy = std::sin(a);
        const float tx = std::fabs(dx) > 1e-6f ? (local.w / 2) / std::fabs(dx) : 1e30f;
        const float ty = std::fabs(dy) > 1e-6f ? (local.h / 2) / std::fabs(dy) : 1e30f;
        const float t = std::min(tx, ty);
        return Vector2{c.x + dx * t, c.y + dy * t};
    };
    // The centre comes first, then the starting edge point, then 64 more, making 66 points. The
    // index loop relies on this order.
    std::vector<Vector2> points{c, boundary(start)};
    const int steps = 64;
    for (int i = 1; i <= steps; ++i) {
        points.push_back(boundary(start + sweep * static_cast<float>(i) / steps));
    }
    const Texture* texture = sprite && sprite->texture ? sprite->texture.get() : nullptr;
    const float texW = texture ? static_cast<float>(texture->Width()) : 1;
    const float texH = texture ? static_cast<float>(texture->Height()) : 1;
    const Color vc{Mathf::Clamp01(color.r), Mathf::Clamp01(color.g), Mathf::Clamp01(color.b),
                   Mathf::Clamp01(color.a)};
    std::vector<GeometryVertex> vertices;
    vertices.reserve(points.size());
    for (const Vector2& p : points) {
        GeometryVertex v;
        // This path doesn't go through PlaceShifted, so it adds the context's offset itself.
        v.position = UiDrawContext::ToScreen(world, p) + ctx.offset;
        v.color = vc;
        if (texture) {
            // Position within the rectangle becomes position within the sprite's part of the
            // texture, divided by the full texture size. The top edge has w = 1, which maps to the
            // sprite's first texel row.
            const float u = (p.x - local.x) / local.w, w = (p.y - local.y) / local.h;
            v.uv = {(sprite->rect.x + u * sprite->rect.w) / texW,
                    (sprite->rect.y + (1 - w) * sprite->rect.h) / texH};
        }
        vertices.push_back(v);
    }
    std::vector<int> indices;
    // Each triangle joins the centre to two neighbouring edge points, giving 64 triangles from 66
    // vertices.
    for (size_t i = 1; i + 1 < vertices.size(); ++i) {
        indices.insert(indices.end(), {0, static_cast<int>(i), static_cast<int>(i + 1)});
    }
    ctx.renderer.DrawGeometry(texture, vertices, indices);
}

void Image::Reflect(FieldVisitor& v) {
    Graphic::Reflect(v);
    // The key alone stands for the sprite; the direct pointer and the loaded cache are not
    // visited.
    v.Field("sprite", _spriteKey);
    v.Field("imageType", _type);
    v.Field("fillMethod", _fillMethod);
    v.Field("fillOrigin", _fillOrigin);
    v.Field("fillAmount", _fillAmount);
    v.Field("fillClockwise", _fillClockwise);
    v.Field("preserveAspect", _preserveAspect);
    v.Field("pixelsPerUnitMultiplier", _pixelsPerUnitMultiplier);
}

}  // namespace Engine
