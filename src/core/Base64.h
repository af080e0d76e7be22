#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Velvik::Core::Tools {

/// Base64 with the standard alphabet ("+", "/"), "=" padding and no line breaks.
class Base64 {
public:
    static std::string Encode(std::string_view bytes);
    /// None when the text is not canonical Base64: a length that is not a multiple of four, a
    /// character outside the alphabet, or padding anywhere but at the end.
    static std::optional<std::string> Decode(std::string_view text);
};

}  // namespace Velvik::Core::Tools
