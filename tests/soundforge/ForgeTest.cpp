/*
 * Runs the whole forge on real and made-up catalogues and checks the files, errors and warnings it
 * leaves. OptionsFor points a run at a catalogue folder and a temporary output folder; a test may
 * then narrow the options before it calls Forge::Run and looks at the Result and the disk. Two
 * tests use the app's own catalogues, so they fail when GW_CONTENT_DIRS is not set.
 */
#include "forge/Forge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "ContentDirs.h"
#include "TempDir.h"

namespace {

using SoundForge::Forge;
using SoundForgeTests::TempDir;

// A file that cannot be opened comes back as an empty string, not as an error. Two missing files
// would therefore compare equal, which is why the caller checks the size first.
std::string Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

Forge::Options OptionsFor(const std::filesystem::path& catalogues,
                          const std::filesystem::path& output) {
    Forge::Options options;
    options.catalogues = catalogues;
    options.output = output;
    options.stamp = output / "stamp";
    return options;
}

// One voiced, one noisy and one multi-layer recipe: the three ways a render could pick up
// state that is not in the seed.
const std::vector<std::string> kSample = {"Farts/Wet Fart", "Pets/Cat Meow",
                                          "GameSounds/HitRowGameWin/0"};

TEST(Forge, TwoRunsWriteTheSameBytesAsTheBuild) {
    const auto dirs = SoundForgeTests::ContentDirs::FromEnvironment();
    ASSERT_FALSE(dirs.source.empty()) << "GW_CONTENT_DIRS is not set";
    TempDir first, second;
    for (const TempDir* dir : {&first, &second}) {
        Forge::Options options = OptionsFor(dirs.source / "catalogues", dir->Path());
        options.only = kSample;
        // One thread against three: if the order in which clips are finished leaked into the
        // samples, the two folders would differ.
        options.threads = dir == &first ? 1 : 3;
        const Forge::Result result = Forge::Run(options);
        ASSERT_TRUE(result.ok) << (result.errors.empty() ? "" : result.errors.front());
        ASSERT_EQ(result.clips.size(), kSample.size());
    }
    for (const std::string& key : kSample) {
        SCOPED_TRACE(key);
        const std::string bytes = Bytes(first.Path() / (key + ".wav"));
        ASSERT_GT(bytes.size(), 44u);
        EXPECT_EQ(bytes, Bytes(second.Path() / (key + ".wav")));
        EXPECT_EQ(bytes, Bytes(dirs.generated / (key + ".wav")));
    }
}

TEST(Forge, ASoundWithoutARecipeFailsTheRunAndIsNamed) {
    TempDir catalogues, output;
    catalogues.Write("Pack.json", R"({"_soundCategories": [
        {"key": "Farts", "type": 0, "soundKeys": ["Wet Fart", "Silent But Deadly"]},
        {"key": "Party Tricks", "type": 0, "soundKeys": ["Pull My Finger"]}]})");
    const Forge::Result result = Forge::Run(OptionsFor(catalogues.Path(), output.Path()));
    EXPECT_FALSE(result.ok);
    // Both missing recipes are reported by one run, in a fixed order; it does not stop at the
    // first.
    ASSERT_EQ(result.errors.size(), 2u);
    EXPECT_NE(result.errors[0].find("\"Farts/Silent But Deadly\" has no recipe"), std::string::npos)
        << result.errors[0];
    EXPECT_NE(result.errors[1].find("\"PartyTricks/Pull My Finger\""), std::string::npos)
        << result.errors[1];
    // Nothing is made, so a later build cannot mistake a half run for a finished one.
    EXPECT_FALSE(std::filesystem::exists(output.Path() / "stamp"));
    EXPECT_FALSE(std::filesystem::exists(output.Path() / "Farts"));
}

TEST(Forge, ARecipeNoCatalogueAsksForIsReported) {
    TempDir catalogues, output;
    catalogues.Write("Pack.json",
                     R"({"_soundCategories": [{"key": "Farts", "soundKeys": ["Tiny Toot"]}]})");
    const Forge::Result result = Forge::Run(OptionsFor(catalogues.Path(), output.Path()));
    ASSERT_TRUE(result.ok);
    EXPECT_TRUE(std::filesystem::exists(output.Path() / "Farts/Tiny Toot.wav"));
    // An unused recipe is only a warning, so the run stays ok. The search compares whole strings,
    // so the wording must match exactly.
    EXPECT_NE(std::find(result.warnings.begin(), result.warnings.end(),
                        "recipe \"Farts/Wet Fart\" is in no catalogue"),
              result.warnings.end());
}

TEST(Forge, TheAppsCataloguesAndRecipesMatchOneToOne) {
    const auto dirs = SoundForgeTests::ContentDirs::FromEnvironment();
    ASSERT_FALSE(dirs.source.empty()) << "GW_CONTENT_DIRS is not set";
    std::vector<SoundForge::ClipJob> jobs;
    std::string error;
    ASSERT_TRUE(SoundForge::ClipList::Read(dirs.source / "catalogues", jobs, error)) << error;
    std::vector<std::string> listed;
    for (const auto& job : jobs) {
        listed.push_back(job.recipeKey);
    }
    // Sorted again by recipe key, because the ending changes the order: "Boing Two.wav" comes
    // before "Boing.wav" (a space is below a dot), yet "Boing" comes before "Boing Two". The
    // comparison then also catches duplicates and needs Keys() in ascending order.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, SoundForge::RecipeBook::All().Keys());
}

TEST(Forge, SeedsDependOnlyOnTheKey) {
    EXPECT_EQ(Forge::Seed("Farts/Wet Fart"), Forge::Seed("Farts/Wet Fart"));
    // A trailing space is enough to give another seed, so keys must not be trimmed on the way in.
    EXPECT_NE(Forge::Seed("Farts/Wet Fart"), Forge::Seed("Farts/Wet Fart "));
}

}  // namespace
