#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RichChar.h"

namespace Engine {

/// Turns UTF-8 label text into characters. With markup on it understands
/// `<color=#RRGGBB>` (also #RRGGBBAA, quoted, or a few colour names) … `</color>` (nested),
/// `<sprite index=N>` (also `<sprite=N>`) and `<br>`; any other tag stays as written, as the
/// authoring tools do. With markup off every character is shown literally. Invalid UTF-8
/// becomes U+FFFD.
class RichTextParser {
public:
    static std::vector<RichChar> Parse(std::string_view utf8, bool markup, Color baseColor);
    static std::u32string DecodeUtf8(std::string_view utf8);
    /// "#RRGGBB", "#RRGGBBAA" or a colour name; false when it is none of those.
    static bool ParseColor(std::string_view text, Color& color);
};

}  // namespace Engine
