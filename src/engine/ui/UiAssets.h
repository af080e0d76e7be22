#pragma once

#include <memory>
#include <string_view>

#include "engine/render/Sprite.h"

namespace Engine {

class FontLibrary;
class Renderer2D;
class SpriteCache;
class TextRenderer;

/// The shared drawing resources widgets reach: the text shaper (fonts from the content roots,
/// loaded on first use, no renderer needed, so labels lay out in tests without a screen) and
/// the sprite cache of the active renderer (none while no UIRenderer exists).
class UiAssets {
public:
    /// Null when no font could be loaded (an error is logged once).
    static TextRenderer* Text();
    static SpriteCache* Sprites();
    /// A sprite by key; null when there is no renderer or the key is empty.
    static std::shared_ptr<const Sprite> GetSprite(std::string_view key);
    static Renderer2D* Renderer();

    /// Called by UIRenderer; the cache must outlive the registration.
    static void SetRenderer(Renderer2D* renderer, SpriteCache* sprites);
    /// Drops the fonts and text cache (between tests).
    static void Reset();
};

}  // namespace Engine
