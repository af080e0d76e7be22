#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextAnchor.h"

namespace Engine {

/// Everything that decides how a label's text looks. Sizes are UI units; `pixelScale` turns
/// them into pixels (the canvas scale), so glyphs are rasterised at the size they are shown.
struct TextSettings {
    std::string text;
    /// A font family of the FontLibrary ("Regular", "Bold").
    std::string font = "Regular";
    /// Language code ("ja", "zh", "ru", …); decides which face is tried first.
    std::string language;
    float fontSize = 32;
    float pixelScale = 1;
    Color color = Color::White();
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// The label's rectangle. A width of 0 means no limit (and no wrapping).
    Vector2 size;
    /// Wrap lines at the rectangle's width; off lets lines run over.
    bool wrap = true;
    /// With wrap off and best fit on: a text too wide for one line even at `minSize` wraps
    /// after all (best fit again), rather than running over the rectangle's sides.
    bool wrapWhenTooLong = false;
    /// Leave out lines that would end below the rectangle (vertical truncation); off lets
    /// them overflow.
    bool truncate = false;
    /// Multiplies the font's line height.
    float lineSpacing = 1;
    /// Shrinks (or grows) the font between the two sizes to the largest that fits the rect.
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;
    /// Markup on: colour tags and inline sprites; off: the text shows as written.
    bool richText = true;
    /// The sprites `<sprite index=N>` refers to.
    std::vector<std::shared_ptr<const Sprite>> sprites;
};

}  // namespace Engine
