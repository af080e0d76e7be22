/*
 * Registers the plain label and starts its font size at 14.
 */
#include "engine/ui/Text.h"

namespace Engine {

GW_REGISTER_COMPONENT(Text)

Text::Text() {
    _settings.fontSize = 14;
}

}  // namespace Engine
