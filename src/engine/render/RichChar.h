#pragma once

#include "engine/core/Math.h"

namespace Engine {

/// One character of parsed label text: a code point in a colour, or an inline sprite.
struct RichChar {
    char32_t codepoint = 0;
    Color color;
    /// Index into the label's sprite list for `<sprite index=N>`, else -1.
    int sprite = -1;
    bool operator==(const RichChar&) const = default;
};

}  // namespace Engine
