#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace SoundForge {

/// One clip to make: where it goes under the content root and how loud it must be.
struct ClipJob {
    std::string assetKey;   ///< "FarmAnimals/Angry Cow.wav"
    std::string recipeKey;  ///< the asset key without ".wav"
    std::string catalogue;  ///< file that asked for it, for messages
    double targetLufs = -16.0;
    double maxSeconds = 4.0;  ///< longer sounds are cut (music may run longer)
};

/// Reads the catalogue JSON files (every "*.json" in the folder; GameSounds.json lists the game
/// effect packs and the button click) into the list of clips to make, sorted by asset key,
/// each asset key once.
class ClipList {
public:
    /// The loudness of every catalogue and game-pack clip.
    static constexpr double TargetLufs = -16.0;
    /// The name of the game effects list inside the catalogue folder.
    static constexpr const char* GameSoundsFile = "GameSounds.json";
    /// The longest a music clip (GameSounds.json's "music" list) may run.
    static constexpr double MusicMaxSeconds = 60.0;

    /// False with a message in `error` when a file cannot be read or is malformed.
    static bool Read(const std::filesystem::path& cataloguesDir, std::vector<ClipJob>& jobs,
                     std::string& error);

    /// Category key with its spaces removed, case kept ("Farm Animals" → "FarmAnimals").
    static std::string FormattedKey(const std::string& categoryKey);
};

}  // namespace SoundForge
