/*
 * Loads the sound catalogues from the content and gathers either their faults or their name keys.
 * Run and LocalizationKeys both walk the list from CatalogueKeys, and the class keeps no state
 * between calls. Problems are appended to the caller's list, and a faulty catalogue does not keep
 * the remaining ones from being checked.
 */
#include "catalogue/CatalogueCheck.h"

#include "catalogue/SoundsHolder.h"
#include "engine/core/Content.h"

namespace Gigglewick {

std::vector<std::string> CatalogueCheck::CatalogueKeys() {
    std::vector<std::string> keys;
    for (const std::string& key : Engine::Content::List("catalogues", ".json")) {
        // This one is not to be loaded as a SoundsHolder, so both walks must leave it out.
        if (key != "catalogues/GameSounds.json") {
            keys.push_back(key);
        }
    }
    return keys;
}

std::vector<std::string> CatalogueCheck::LocalizationKeys() {
    std::vector<std::string> keys;
    for (const std::string& key : CatalogueKeys()) {
        auto holder = Engine::ConfigAsset::Load<SoundsHolder>(key);
        // An unreadable catalogue is passed over silently here; CheckOne is where read errors are
        // collected.
        if (!holder) {
            continue;
        }
        for (const auto& category : holder->SoundCategories()) {
            keys.push_back(category->NameKey());
            for (const std::string& sound : category->SoundKeys()) {
                keys.push_back(category->SoundNameKey(sound));
            }
        }
        for (const auto& special : holder->SpecialScreens()) {
            keys.push_back(special->NameKey());
        }
    }
    return keys;
}

void CatalogueCheck::Run(std::vector<std::string>& problems) {
    for (const std::string& key : CatalogueKeys()) {
        CheckOne(key, problems);
    }
}

void CatalogueCheck::CheckOne(const std::string& key, std::vector<std::string>& problems) {
    Engine::CodecContext ctx;
    auto holder = Engine::ConfigAsset::Load<SoundsHolder>(key, ctx);
    // Copied before the null test, so that the read errors are kept even when no holder came back.
    problems.insert(problems.end(), ctx.errors.begin(), ctx.errors.end());
    if (!holder) {
        return;
    }
    auto need = [&](const std::string& asset, const std::string& what) {
        // An empty key is reported as well as one with no asset behind it. A line reads like
        // catalogues/A.json: birds: modelIcon: missing asset "x".
        if (asset.empty() || !Engine::Content::Exists(asset)) {
            problems.push_back(key + ": " + what + ": missing asset \"" + asset + "\"");
        }
    };
    for (const auto& category : holder->SoundCategories()) {
        need(category->ModelIcon().key, category->key + ": modelIcon");
        need(category->SpriteIcon().key, category->key + ": spriteIcon");
        for (const std::string& sound : category->SoundKeys()) {
            need(category->SoundAssetKey(sound), category->key + ": sound " + sound);
        }
    }
    for (const auto& special : holder->SpecialScreens()) {
        need(special->ModelIcon().key, special->nameKey + ": modelIcon");
    }
}

}  // namespace Gigglewick
