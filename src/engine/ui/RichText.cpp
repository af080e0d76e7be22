/*
 * Turns markup on for a label and supplies its inline sprites, from a list given directly or
 * looked up by key on each request.
 */
#include "engine/ui/RichText.h"

#include "engine/core/FieldVisitor.h"
#include "engine/ui/UiAssets.h"

namespace Engine {

GW_REGISTER_COMPONENT(RichText)

RichText::RichText() {
    _settings.fontSize = 36;
    _settings.richText = true;
}

void RichText::SetSpriteKeys(std::vector<std::string> keys) {
    _spriteKeys = std::move(keys);
    // A leftover direct list would win over the new keys in InlineSprites.
    _sprites.clear();
    Invalidate();
}

void RichText::SetSprites(std::vector<std::shared_ptr<const Sprite>> sprites) {
    _sprites = std::move(sprites);
    Invalidate();
}

std::vector<std::shared_ptr<const Sprite>> RichText::InlineSprites() const {
    if (!_sprites.empty()) {
        return _sprites;
    }
    std::vector<std::shared_ptr<const Sprite>> out;
    out.reserve(_spriteKeys.size());
    for (const std::string& key : _spriteKeys) {
        // One entry per key, in order, so list positions match key positions.
        out.push_back(UiAssets::GetSprite(key));
    }
    return out;
}

void RichText::Reflect(FieldVisitor& v) {
    TextLabel::Reflect(v);
    v.Field("spriteAsset", _spriteKeys);
}

}  // namespace Engine
