/*
 * Shapes a label's text into a layout, caches it and draws it. Setters that affect the shape raise
 * a stamp through Invalidate instead of shaping at once; Shape compares that stamp, the size and
 * the scale with those stored in a slot and rebuilds only on a difference. One slot holds the text
 * for the current rectangle, used for drawing and wrapped height, and the other the unwrapped
 * text, used for preferred sizes. Keeping them apart stops measuring and drawing from evicting
 * each other's result.
 */
#include "engine/ui/TextLabel.h"

#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/TextRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiAssets.h"
#include "engine/ui/UiDrawContext.h"

namespace Engine {

GW_REGISTER_COMPONENT(TextLabel)

void TextLabel::SetText(std::string text) {
    if (text != _settings.text) {
        _settings.text = std::move(text);
        Invalidate();
    }
}

void TextLabel::SetFont(std::string family) {
    if (family != _settings.font) {
        _settings.font = std::move(family);
        Invalidate();
    }
}

void TextLabel::SetFontSize(float size) {
    if (size != _settings.fontSize) {
        _settings.fontSize = size;
        Invalidate();
    }
}

void TextLabel::SetAlignment(TextAnchor anchor) {
    if (anchor != _settings.alignment) {
        _settings.alignment = anchor;
        Invalidate();
    }
}

void TextLabel::SetWrap(bool wrap) {
    if (wrap != _settings.wrap) {
        _settings.wrap = wrap;
        Invalidate();
    }
}

void TextLabel::SetLineSpacing(float spacing) {
    if (spacing != _settings.lineSpacing) {
        _settings.lineSpacing = spacing;
        Invalidate();
    }
}

void TextLabel::SetBestFit(bool on) {
    if (on != _settings.bestFit) {
        _settings.bestFit = on;
        Invalidate();
    }
}

void TextLabel::SetBestFitRange(int minSize, int maxSize) {
    if (minSize != _settings.minSize || maxSize != _settings.maxSize) {
        _settings.minSize = minSize;
        // The maximum never ends up below the minimum: a range of 20 to 10 is stored as 20 to 20.
        _settings.maxSize = std::max(minSize, maxSize);
        Invalidate();
    }
}

void TextLabel::SetRichTextEnabled(bool on) {
    if (on != _settings.richText) {
        _settings.richText = on;
        Invalidate();
    }
}

void TextLabel::SetLanguage(std::string language) {
    if (language != _settings.language) {
        _settings.language = std::move(language);
        Invalidate();
    }
}

float TextLabel::PixelScale() const {
    // Glyphs are rasterised at the size they are shown; quantised so a scale tween reshapes
    // a handful of times rather than every frame.
    const Matrix4x4 m = GetRectTransform().WorldMatrix();
    // The length of the first row, so that rotating a uniformly scaled label leaves the result
    // unchanged.
    const float sx = std::sqrt(m.m[0][0] * m.m[0][0] + m.m[0][1] * m.m[0][1]);
    // Steps of 1/32: a scale of 1.51 gives 48.32, rounds to 48 and becomes 1.5.
    const float q = std::round(sx * 32.0f) / 32.0f;
    // A scale below 1/64 rounds to zero, so the smallest step stands in and the layout never gets
    // a scale of zero.
    return q > 0 ? q : 1.0f / 32.0f;
}

// Returns the slot's layout if it still matches, else builds a new one; null when there is no text
// renderer. An unbounded request ignores the canvas scale, wrapping and best fit, so its result
// does not depend on the rectangle.
std::shared_ptr<const TextLayout> TextLabel::Shape(Shaped& slot, Vector2 size, bool unbounded) {
    TextRenderer* text = UiAssets::Text();
    if (!text) {
        return nullptr;
    }
    const float scale = unbounded ? 1.0f : PixelScale();
    // Inline sprites are not part of this comparison, so a subclass whose sprites change has to
    // call Invalidate.
    if (slot.layout && slot.stamp == _stamp && slot.size == size && slot.scale == scale) {
        return slot.layout;
    }
    TextSettings settings = _settings;
    // Shaped at full alpha because Draw applies the real alpha through the tint; fading a label
    // therefore needs no new layout.
    settings.color = Color{_color.r, _color.g, _color.b, 1};
    settings.pixelScale = scale;
    settings.size = size;
    settings.sprites = InlineSprites();
    if (unbounded) {
        settings.bestFit = false;
        settings.wrap = false;
    }
    slot.layout = text->Layout(settings);
    slot.stamp = _stamp;
    slot.size = size;
    slot.scale = scale;
    ++_builds;
    return slot.layout;
}

std::shared_ptr<const TextLayout> TextLabel::GetLayout() {
    return Shape(_main, GetRectTransform().Size(), false);
}

int TextLabel::ChosenFontSize() {
    auto layout = GetLayout();
    // Without a layout, the configured size is returned with its fraction cut off.
    return layout ? layout->fontSize : static_cast<int>(_settings.fontSize);
}

Vector2 TextLabel::PreferredSize() {
    auto layout = Shape(_preferred, {0, 0}, true);
    return layout ? layout->preferredSize : Vector2{};
}

float TextLabel::PreferredWidth() const {
    return const_cast<TextLabel*>(this)->PreferredSize().x;
}

float TextLabel::PreferredHeight() const {
    auto* self = const_cast<TextLabel*>(this);
    if (!_settings.wrap) {
        return self->PreferredSize().y;
    }
    // Wrapped at the current width: the height of the lines that width makes.
    TextRenderer* text = UiAssets::Text();
    if (!text) {
        return 0;
    }
    // Shape has to run before the scale is read, since it is what stores the scale in the slot.
    auto layout = self->Shape(self->_main, GetRectTransform().Size(), false);
    const float scale = self->_main.scale > 0 ? self->_main.scale : 1.0f;
    // Dividing by the scale turns the shaped height back into canvas units: 90 at a scale of 1.5
    // gives 60.
    return layout ? layout->textSize.y / scale : 0;
}

void TextLabel::SetLayoutHorizontal() {
    if (_horizontalFit) {
        // The new width changes the rectangle's size, so the next GetLayout reshapes, while the
        // preferred slot stays valid.
        GetRectTransform().SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal,
                                                     PreferredSize().x);
    }
}

void TextLabel::SetColor(Color color) {
    // Compared before the base call stores the new colour. Only red, green and blue are baked into
    // the layout, so a change of alpha alone keeps it.
    const bool rgbChanged = color.r != _color.r || color.g != _color.g || color.b != _color.b;
    Graphic::SetColor(color);
    if (rgbChanged) {
        Invalidate();
    }
}

void TextLabel::Draw(UiDrawContext& ctx) {
    if (_settings.text.empty()) {
        return;
    }
    // Checked before GetLayout, so a fully transparent label is not shaped just to draw nothing.
    const float alpha = _color.a * _tint.a * ctx.alpha;
    if (alpha <= 0) {
        return;
    }
    auto layout = GetLayout();
    if (!layout) {
        return;
    }
    TextRenderer* text = UiAssets::Text();
    QuadParams quad;
    const RectTransform& rt = GetRectTransform();
    if (!ctx.PlaceShifted(rt, rt.GetRect(), quad)) {
        return;
    }
    const Color tint = ctx.Resolve(Color{_tint.r, _tint.g, _tint.b, alpha});
    const Vector2 topLeft{quad.destination.x, quad.destination.y};
    text->Draw(ctx.renderer, *layout, topLeft, tint, quad.rotation, {0.5f, 0.5f},
               {quad.destination.w, quad.destination.h});
}

void TextLabel::Reflect(FieldVisitor& v) {
    Graphic::Reflect(v);
    v.Field("text", _settings.text);
    v.Field("font", _settings.font);
    v.Field("fontSize", _settings.fontSize);
    v.Field("alignment", _settings.alignment);
    v.Field("wrap", _settings.wrap);
    v.Field("wrapWhenTooLong", _settings.wrapWhenTooLong);
    v.Field("lineSpacing", _settings.lineSpacing);
    v.Field("bestFit", _settings.bestFit);
    v.Field("minSize", _settings.minSize);
    v.Field("maxSize", _settings.maxSize);
    v.Field("richText", _settings.richText);
    v.Field("horizontalFit", _horizontalFit);
    // Reading writes straight into the settings and skips the setters, so the stamp has to be
    // raised here.
    if (v.GetMode() == FieldVisitor::Mode::Read) {
        Invalidate();
    }
}

}  // namespace Engine
