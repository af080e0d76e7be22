#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/ContentRoots.h"
#include "engine/render/Sprite.h"

namespace Engine {

class Renderer2D;

/// Loads sprites by content key and keeps them for reuse. The key names a PNG under the content
/// roots ("sprites/panel" or "sprites/panel.png"); an optional JSON file beside it with the same
/// stem gives the 9-slice border and pixels per unit:
///   {"border": [left, bottom, right, top], "pixelsPerUnit": 100}
/// A key that is refused or missing logs one error and gives the magenta checkerboard, which is
/// cached under that key so the error is not repeated every frame.
class SpriteCache {
public:
    SpriteCache(Renderer2D& renderer, ContentRoots roots);

    std::shared_ptr<const Sprite> Get(std::string_view key);
    /// The stand-in for missing sprites.
    std::shared_ptr<const Sprite> Fallback();
    bool Contains(std::string_view key) const;
    size_t Size() const { return _sprites.size(); }
    void Clear() { _sprites.clear(); }
    const ContentRoots& Roots() const { return _roots; }

private:
    std::shared_ptr<const Sprite> Load(const std::string& key);
    static std::string Normalise(std::string_view key);

    Renderer2D& _renderer;
    ContentRoots _roots;
    std::unordered_map<std::string, std::shared_ptr<const Sprite>> _sprites;
    std::shared_ptr<const Sprite> _fallback;
};

}  // namespace Engine
