/*
 * Gives an entry's strip and lower model light one palette colour chosen by its position; an empty
 * palette leaves both unchanged.
 */
#include "catalogue/EntryColours.h"

#include <algorithm>
#include <cstddef>

#include "catalogue/ModelIconPicture.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace Gigglewick {

void EntryColours::Apply(const Engine::GameObject& entry, const std::vector<Engine::Color>& colors,
                         Engine::Image* bottom, ModelIconPicture& icon) {
    if (colors.empty()) {
        return;
    }
    // A negative index would turn huge in the size_t cast, so it counts as 0. With 3 colours,
    // index 7 gives 7 % 3 = 1, the second colour.
    const int index = std::max(0, entry.SiblingIndex());
    const Engine::Color colour = colors[static_cast<size_t>(index) % colors.size()];
    if (bottom) {
        bottom->SetColor(colour);
    }
    icon.SetLightsColors(colour, Engine::Color::White());
}

}  // namespace Gigglewick
