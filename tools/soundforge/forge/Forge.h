#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "forge/ClipList.h"
#include "forge/Mastering.h"
#include "forge/RecipeBook.h"

namespace SoundForge {

/// Turns the catalogues into WAV files: every listed clip is rendered by its recipe with a seed
/// taken from its key, mastered and written under the output folder at its asset key.
class Forge {
public:
    struct Options {
        std::filesystem::path catalogues;
        std::filesystem::path output;
        std::filesystem::path stamp;    ///< written last, only on success; may be empty
        std::vector<std::string> only;  ///< recipe key prefixes to make; empty means all
        int threads = 1;
    };

    struct ClipResult {
        ClipJob job;
        Mastering::Report report;
        std::string error;
    };

    struct Result {
        bool ok = false;
        std::vector<std::string> errors;
        std::vector<std::string> warnings;  ///< recipes no catalogue asks for
        std::vector<ClipResult> clips;
    };

    static Result Run(const Options& options, const RecipeBook& book = RecipeBook::All());

    /// Renders and masters one clip without writing it.
    static bool Make(const ClipJob& job, const RecipeBook& book, std::vector<std::int16_t>& pcm,
                     Mastering::Report& report, std::string& error);

    /// The seed of a clip: a hash of its recipe key, so adding a sound changes no other.
    static std::uint64_t Seed(const std::string& recipeKey);
};

}  // namespace SoundForge
