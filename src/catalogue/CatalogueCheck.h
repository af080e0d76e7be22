#pragma once

#include <string>
#include <vector>

namespace Gigglewick {

/// Content validation of the sound catalogues: every catalogue reads cleanly, and every sound's
/// clip, every model and every flat icon it names exists.
class CatalogueCheck {
public:
    /// The catalogue assets: every `catalogues/*.json` but the game effect list.
    static std::vector<std::string> CatalogueKeys();
    static void Run(std::vector<std::string>& problems);
    /// The checks of Run for one catalogue.
    static void CheckOne(const std::string& key, std::vector<std::string>& problems);
    /// Every name key the catalogues use: categories, special entries, sounds.
    static std::vector<std::string> LocalizationKeys();
};

}  // namespace Gigglewick
