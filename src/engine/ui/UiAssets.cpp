/*
 * Holds one process-wide state behind the static accessors. The fonts and the text shaper are
 * owned here and built by the first Text call, while the renderer and sprite cache are borrowed
 * pointers that SetRenderer puts in, so sprites depend on that registration and text does not.
 */
#include "engine/ui/UiAssets.h"

#include "engine/core/Log.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/TextRenderer.h"

namespace Engine {

namespace {
struct State {
    std::unique_ptr<FontLibrary> fonts;
    std::unique_ptr<TextRenderer> text;
    bool failed = false;
    Renderer2D* renderer = nullptr;
    SpriteCache* sprites = nullptr;
};
State& Get() {
    static State state;
    return state;
}
}  // namespace

TextRenderer* UiAssets::Text() {
    State& s = Get();
    // A failed load is remembered, so later calls return null without trying the fonts again until
    // Reset clears the flag.
    if (!s.text && !s.failed) {
        s.fonts = std::make_unique<FontLibrary>();
        if (!s.fonts->Load(ContentRoots::FromEnvironment())) {
            Log::Error("UI text: no font could be loaded; labels stay empty");
            s.failed = true;
            return nullptr;
        }
        s.text = std::make_unique<TextRenderer>(*s.fonts);
    }
    return s.text.get();
}

SpriteCache* UiAssets::Sprites() {
    return Get().sprites;
}

Renderer2D* UiAssets::Renderer() {
    return Get().renderer;
}

std::shared_ptr<const Sprite> UiAssets::GetSprite(std::string_view key) {
    SpriteCache* cache = Get().sprites;
    if (!cache || key.empty()) {
        return nullptr;
    }
    return cache->Get(key);
}

void UiAssets::SetRenderer(Renderer2D* renderer, SpriteCache* sprites) {
    Get().renderer = renderer;
    Get().sprites = sprites;
}

void UiAssets::Reset() {
    State& s = Get();
    // The shaper was built on a reference to the font library, so it goes first.
    s.text.reset();
    s.fonts.reset();
    s.failed = false;
}

}  // namespace Engine
