/*
 * Writes small JSON catalogues into a temporary folder, has ClipList::Read turn the folder into
 * clip jobs, and checks either the jobs or the error text. One test reads several catalogues that
 * overlap; the parameterised one reads a single malformed file per case and expects Read to return
 * false. Each case owns its folder, so cases cannot see each other's files.
 */
#include "forge/ClipList.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "TempDir.h"

namespace {

using SoundForge::ClipJob;
using SoundForge::ClipList;
using SoundForgeTests::TempDir;

TEST(ClipList, AssetKeysKeepCaseAndSpacesButDropSpacesFromTheFolder) {
    TempDir dir;
    dir.Write("Main.json", R"({"_soundCategories": [
        {"key": "Farm Animals", "type": 1, "soundKeys": ["Angry Cow", "moo"]},
        {"key": "Empty", "type": 0, "soundKeys": []}], "_specialScreens": []})");
    // Lists a sound that Main.json already has, under another type. The four jobs expected below
    // leave room for only one Angry Cow, so the repeat has to be merged, not refused.
    dir.Write("Daily.json", R"({"_soundCategories": [
        {"key": "Farm Animals", "type": 0, "soundKeys": ["Angry Cow"]}]})");
    dir.Write("GameSounds.json", R"({"packs": {"Hit": ["GameSounds/Hit/0.wav"]},
        "click": "GameSounds/Click.wav", "clickLoudness": -24})");
    // Read has to succeed with this plain text lying beside the catalogues: a stray file is no
    // reason to fail the folder.
    dir.Write("notes.txt", "not a catalogue");
    std::vector<ClipJob> jobs;
    std::string error;
    ASSERT_TRUE(ClipList::Read(dir.Path(), jobs, error)) << error;
    // Sorted, each clip once even when two catalogues share it.
    ASSERT_EQ(jobs.size(), 4u);
    EXPECT_EQ(jobs[0].assetKey, "FarmAnimals/Angry Cow.wav");
    EXPECT_EQ(jobs[0].recipeKey, "FarmAnimals/Angry Cow");
    EXPECT_EQ(jobs[1].assetKey, "FarmAnimals/moo.wav");
    EXPECT_EQ(jobs[2].assetKey, "GameSounds/Click.wav");
    // The -24 comes from clickLoudness and applies to the click alone; the pack clip from the same
    // file keeps the default target.
    EXPECT_DOUBLE_EQ(jobs[2].targetLufs, -24.0);
    EXPECT_EQ(jobs[3].assetKey, "GameSounds/Hit/0.wav");
    EXPECT_DOUBLE_EQ(jobs[3].targetLufs, ClipList::TargetLufs);
}

struct BadCatalogue {
    const char* name;
    const char* file;
    const char* text;
    const char* expected;  // part of the message
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the struct's namespace;
// otherwise a failure would show the case as raw bytes.
void PrintTo(const BadCatalogue& bad, std::ostream* out) {
    *out << bad.name;
}

class ClipListRejects : public ::testing::TestWithParam<BadCatalogue> {};

TEST_P(ClipListRejects, MalformedFilesWithAMessageNamingTheFile) {
    const BadCatalogue& bad = GetParam();
    TempDir dir;
    dir.Write(bad.file, bad.text);
    std::vector<ClipJob> jobs;
    std::string error;
    EXPECT_FALSE(ClipList::Read(dir.Path(), jobs, error));
    EXPECT_NE(error.find(bad.file), std::string::npos) << error;
    EXPECT_NE(error.find(bad.expected), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Catalogues, ClipListRejects,
    ::testing::Values(
        BadCatalogue{"NotJson", "Main.json", "{\"_soundCategories\": [", "not a JSON object"},
        BadCatalogue{"NoCategories", "Main.json", "{}", "_soundCategories"},
        BadCatalogue{"KeysNotAList", "Main.json",
                     R"({"_soundCategories": [{"key": "Farts", "soundKeys": "Wet Fart"}]})",
                     "soundKeys"},
        BadCatalogue{"EmptySoundKey", "Main.json",
                     R"({"_soundCategories": [{"key": "Farts", "soundKeys": [""]}]})",
                     "non-empty string"},
        BadCatalogue{"PackNotAList", "GameSounds.json", R"({"packs": {"Hit": "0.wav"}})",
                     "pack \"Hit\""},
        BadCatalogue{"ClipOutsideTheRoot", "GameSounds.json",
                     R"({"packs": {"Hit": ["../Hit/0.wav"]}})", "relative path"},
        BadCatalogue{"ClipNotWav", "GameSounds.json", R"({"packs": {"Hit": ["Hit/0.ogg"]}})",
                     "ending in .wav"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
