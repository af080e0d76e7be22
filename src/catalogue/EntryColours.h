#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace Engine {
class GameObject;
class Image;
}  // namespace Engine

namespace Gigglewick {

class ModelIconPicture;

/// The menus' entries take their colour from their place: the category and the sound entries
/// colour their strip and their model's lights alike.
class EntryColours {
public:
    /// With `colors` not empty: the colour at the entry's index among its siblings (wrapping
    /// round) goes to `bottom` and to the icon's lower light, the upper one white.
    static void Apply(const Engine::GameObject& entry, const std::vector<Engine::Color>& colors,
                      Engine::Image* bottom, ModelIconPicture& icon);
};

}  // namespace Gigglewick
