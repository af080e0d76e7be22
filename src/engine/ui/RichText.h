#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/TextLabel.h"

namespace Engine {

/// The rich label: markup on by default, and a sprite set for `<sprite index=N>` (by content
/// key, loaded from the renderer's sprite cache; sprites given directly win).
class RichText : public TextLabel {
    GW_COMPONENT(RichText, TextLabel)
public:
    RichText();

    const std::vector<std::string>& SpriteKeys() const { return _spriteKeys; }
    void SetSpriteKeys(std::vector<std::string> keys);
    void SetSprites(std::vector<std::shared_ptr<const Sprite>> sprites);

    void Reflect(FieldVisitor& visitor) override;

protected:
    std::vector<std::shared_ptr<const Sprite>> InlineSprites() const override;

private:
    std::vector<std::string> _spriteKeys;
    std::vector<std::shared_ptr<const Sprite>> _sprites;
};

}  // namespace Engine
