/*
 * Turns a sprite key into a shared Sprite, loading it on the first request and answering later
 * ones from a map. Keys are normalised first, so both spellings of a key meet in one entry. A miss
 * resolves the key to a path, loads the texture through the renderer, then reads an optional JSON
 * sidecar that only sets borders and scale. A picture that cannot be found or loaded ends as one
 * shared checkerboard, stored like any other result, so the load is not tried again until the map
 * is cleared.
 */
#include "engine/render/SpriteCache.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/render/Renderer2D.h"

namespace Engine {

SpriteCache::SpriteCache(Renderer2D& renderer, ContentRoots roots)
    : _renderer(renderer), _roots(std::move(roots)) {}

// Only a dot after the last slash counts as an extension: "ui.v2/panel" becomes "ui.v2/panel.png",
// while "ui/panel.v2" is kept as it is.
std::string SpriteCache::Normalise(std::string_view key) {
    std::string k(key);
    auto slash = k.rfind('/');
    auto dot = k.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        k += ".png";
    }
    return k;
}

// Also true for a key whose load failed, since the fallback is stored under it.
bool SpriteCache::Contains(std::string_view key) const {
    return _sprites.count(Normalise(key)) != 0;
}

std::shared_ptr<const Sprite> SpriteCache::Get(std::string_view key) {
    std::string k = Normalise(key);
    auto it = _sprites.find(k);
    if (it != _sprites.end()) {
        return it->second;
    }
    auto sprite = Load(k);
    _sprites.emplace(k, sprite);
    return sprite;
}

std::shared_ptr<const Sprite> SpriteCache::Fallback() {
    if (!_fallback) {
        // Magenta and black squares of 8 texels: loud enough to be noticed in a screenshot.
        constexpr size_t kSize = 32;
        std::vector<uint8_t> texels(kSize * kSize * 4);
        for (size_t y = 0; y < kSize; ++y) {
            for (size_t x = 0; x < kSize; ++x) {
                // Texel (8, 0) sums to 1 and is black; (8, 8) sums to 2 and is magenta.
                bool magenta = ((x / 8) + (y / 8)) % 2 == 0;
                uint8_t* p = &texels[(y * kSize + x) * 4];
                p[0] = magenta ? 255 : 0;
                p[1] = 0;
                p[2] = magenta ? 255 : 0;
                p[3] = 255;
            }
        }
        auto sprite = std::make_shared<Sprite>();
        sprite->key = "<missing>";
        sprite->texture = _renderer.CreateTexture(static_cast<int>(kSize), static_cast<int>(kSize),
                                                  AlphaMode::Straight, texels.data());
        sprite->rect = {0, 0, static_cast<int>(kSize), static_cast<int>(kSize)};
        sprite->fallback = true;
        // Held outside the map, so Clear does not drop it.
        _fallback = sprite;
    }
    return _fallback;
}

std::shared_ptr<const Sprite> SpriteCache::Load(const std::string& key) {
    auto path = _roots.Resolve(key);
    if (!path) {
        if (ContentRoots::IsSafeKey(key)) {
            std::string searched;
            for (const auto& root : _roots.Roots()) {
                searched += (searched.empty() ? "" : ", ") + root.string();
            }
            Log::Error("Sprite '" + key + "' not found in the content roots (" +
                       (searched.empty() ? "none set" : searched) + ")");
        }
        return Fallback();
    }
    auto texture = _renderer.LoadTexture(path->string());
    if (!texture) {
        return Fallback();
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->key = key;
    sprite->texture = texture;
    sprite->rect = {0, 0, texture->Width(), texture->Height()};

    // A normalised key has a dot after its last slash, so this cuts just the extension:
    // "ui/panel.png" gives "ui/panel.json".
    std::string sidecar = key.substr(0, key.rfind('.')) + ".json";
    if (auto meta = _roots.Resolve(sidecar)) {
        std::string why;
        auto text = RegularFile::Read(*meta, 64u << 10, why);
        // With exceptions off, bad JSON gives a discarded value, and an unreadable file gives
        // null; both reach the same error and the sprite keeps its defaults.
        auto json = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
        if (json.is_discarded() || !json.is_object()) {
            Log::Error("Sprite '" + key + "': '" + meta->string() +
                       "' is not a JSON object; using no border");
        } else {
            // A missing border becomes an empty array and fails the size test; contains() then
            // separates it from a malformed one, which is logged.
            auto border = json.value("border", nlohmann::json::array());
            if (border.is_array() && border.size() == 4 && border[0].is_number() &&
                border[1].is_number() && border[2].is_number() && border[3].is_number()) {
                sprite->border = {border[0].get<float>(), border[1].get<float>(),
                                  border[2].get<float>(), border[3].get<float>()};
            } else if (json.contains("border")) {
                Log::Error("Sprite '" + key + "': border must be four numbers [l, b, r, t]");
            }
            auto ppu = json.value("pixelsPerUnit", nlohmann::json(100.0));
            // Zero, negative or non-numeric values leave the default of 100.
            if (ppu.is_number() && ppu.get<float>() > 0) {
                sprite->pixelsPerUnit = ppu.get<float>();
            }
        }
    }
    return sprite;
}

}  // namespace Engine
