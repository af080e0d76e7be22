#pragma once

#include <span>
#include <string_view>

namespace DTools {

/// The one list of dictionary keys that the app's code and authored screens use, apart from
/// the category and sound names that the catalogues compose. The content check requires every
/// one of them in every language; content/README.md says where each is used.
class LocalizationKeys {
public:
    static std::span<const std::string_view> Program();
};

}  // namespace DTools
