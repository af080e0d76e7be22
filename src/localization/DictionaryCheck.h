#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace DTools {

/// Content check of a dictionary resource, for `--validate-content` and the tests: the file
/// loads, its first entry offers all six languages, every entry has its own non-empty text in
/// each of them (an empty one would quietly show English), no key is repeated, and every
/// required key is present.
class DictionaryCheck {
public:
    static const std::vector<std::string>& Languages();

    /// One line per problem, each starting with the resource's content key.
    static std::vector<std::string> Run(std::string_view resource,
                                        const std::vector<std::string>& requiredKeys);

    /// The program's own keys (LocalizationKeys) plus `moreKeys`, checked in "Localization".
    static std::vector<std::string> RunOnAppDictionary(std::vector<std::string> moreKeys);
};

}  // namespace DTools
