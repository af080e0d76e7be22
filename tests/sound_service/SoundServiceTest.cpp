/*
 * Drives the sound service frame by frame in a test world and checks the mixed output as well as
 * what the objects report. Clips are written as files with known contents, a config groups them
 * into packs, and a successful play returns a handle to a player object placed under the service.
 * A handle turns false once its player is destroyed, which is how the tests see a sound end. Loads
 * arrive and audio is mixed as frames run, so the number of frames between steps is part of the
 * checks. The last test swaps in the authored config.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/AssetLoader.h"
#include "engine/core/ConfigAsset.h"
#include "engine/core/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "tests/sound_service/SoundWorld.h"

namespace Velvik::Testing {
namespace {

using Core::Services::ISoundService;
using Core::Services::SoundService;
using ProjectConstants::SoundType;
using SourceHandle = Engine::Handle<Engine::AudioSource>;

constexpr double ShortLength = 0.25;  // 15 frames

/// Packs made to be told apart by ear and by name: Hit has three 1 kHz tones of 1 s,
/// MatchGamePositive three constant clips of 0.25 s (the middle one at volume 0.5), followed by
/// a second MatchGamePositive pack that must never be used; MatchGameNegative is empty and
/// RowGameFail has a clip that does not decode and an entry without a clip. HitRowGameWin has
/// no pack.
class SoundServiceTest : public SoundWorld {
protected:
    // The order counts: clips first, then the config that names them, then the services that start
    // loading, and last the frame in which the clips arrive. Without that frame a test would find
    // the packs not loaded yet.
    SoundServiceTest() {
        for (const char* name : {"HitA", "HitB", "HitC"}) {
            WriteClip(std::string("Test/") + name + ".wav", Sine(1000.0, 1.0));
        }
        for (const char* name : {"First", "Middle", "Last", "Shadow"}) {
            WriteClip(std::string("Test/") + name + ".wav", Constant(0.25f, ShortLength));
        }
        auto option = [](const std::string& name, float vol = 1.0f) {
            return nlohmann::json{{"clip", "Test/" + name + ".wav"}, {"volume", vol}};
        };
        std::ofstream(contentDir() / "Test/Broken.wav") << "not a sound";
        // The JSON library reads nested braces as an object when each element is a pair starting
        // with a string, and as an array otherwise. Empty braces would give null, so the empty
        // pack spells out array().
        WriteJson(
            "config/TestSounds.json",
            {{"soundPacks",
              {{{"soundType", 4}, {"sounds", {option("HitA"), option("HitB"), option("HitC")}}},
               {{"soundType", 1},
                {"sounds", {option("First"), option("Middle", 0.5f), option("Last")}}},
               {{"soundType", 1}, {"sounds", {option("Shadow")}}},
               {{"soundType", 2}, {"sounds", nlohmann::json::array()}},
               {{"soundType", 8}, {"sounds", {option("Broken"), {{"clip", nullptr}}}}}}}});
        MakeServices("config/TestSounds.json");
        Frames(1);  // the clips arrive
    }

    // Looked up anew on each call, so it follows the locator in tests that destroy the first one
    // and build another.
    ISoundService& Service() { return *locator->GetService<ISoundService>(); }

    // Builds the clip in memory, past the asset loader, so it can be played without a frame for
    // loading.
    std::shared_ptr<Engine::AudioClip> Clip(const std::string& name,
                                            const std::vector<float>& samples) {
        return std::make_shared<Engine::AudioClip>(name, 1, Rate, samples);
    }

    static std::string NameOf(const SourceHandle& source) {
        return source ? source->GetGameObject().Name() : "(none)";
    }
};

TEST_F(SoundServiceTest, IsRegisteredUnderItsInterfaceAndLoadsEveryPackClip) {
    EXPECT_EQ(locator->GetService<ISoundService>(), static_cast<ISoundService*>(sound));
    EXPECT_TRUE(sound->ClipsSettled());
    // The service holds one reference while it lives and gives it back when its object is
    // destroyed. The log check after that sees that the clip which failed to load is not released
    // as though it had been held.
    EXPECT_EQ(world().runtime().Assets().RefCount("Test/HitA.wav"), 1);
    EXPECT_EQ(world().CountLogged("Test/Broken.wav"), 1) << "the loader names the bad clip";
    Engine::DestroyImmediate(&sound->GetGameObject());
    EXPECT_EQ(world().runtime().Assets().RefCount("Test/HitA.wav"), 0);
    EXPECT_FALSE(world().Logged("Released asset")) << "the failed key was not held";
}

TEST_F(SoundServiceTest, APlayedClipIsHeardFromTheNextBlockOn) {
    Frames(1);
    ASSERT_TRUE(Silent(Last(1)));
    SourceHandle source = Service().PlayClip(Clip("Boing", Constant(0.25f, 1.0)), false);
    ASSERT_TRUE(source);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->GetGameObject().Name(), "Boing source");
    EXPECT_EQ(source->GetGameObject().Parent(), &sound->GetGameObject());
    EXPECT_EQ(source->GetTransform().LocalPosition(), Engine::Vector3{});
    EXPECT_FLOAT_EQ(source->Volume(), 1.0f);
    EXPECT_FALSE(source->Loop());
    Frames(1);
    const auto block = Last(1);
    EXPECT_NEAR(block[0], 0.25f, 1e-5) << "heard from the block's first sample";
    EXPECT_NEAR(Rms(block), 0.25, 1e-4);
    EXPECT_EQ(audio().PlayingCount(), 1);
}

TEST_F(SoundServiceTest, WithSoundOffAPackSoundPlaysSilentlyAndStillEndsAfterItsLength) {
    data->Data().Settings.SoundGlobal = false;
    SourceHandle source =
        Service().PlayFromSoundPackByIndex(SoundType::MatchGamePositive, 0, false);
    ASSERT_TRUE(source);
    EXPECT_TRUE(source->IsPlaying());
    // Turning sound off zeroes the volume but still plays, so the lifetime and the playing count
    // stay as they are with sound on.
    EXPECT_FLOAT_EQ(source->Volume(), 0.0f);
    EXPECT_EQ(audio().PlayingCount(), 1);
    Frames(14);  // 14/60 s < 0.25 s
    EXPECT_TRUE(source);
    EXPECT_TRUE(Silent(Output()));
    // 16 frames are 0.267 s, just past the clip's 0.25 s.
    Frames(2);
    EXPECT_FALSE(source) << "destroyed after the clip's length";
    EXPECT_EQ(audio().PlayingCount(), 0);
}

TEST_F(SoundServiceTest, WithSoundOnAPackSoundIsHeardAtItsEntryVolumeAndEndsAfterItsLength) {
    SourceHandle source =
        Service().PlayFromSoundPackByIndex(SoundType::MatchGamePositive, 1, false);
    ASSERT_TRUE(source);
    EXPECT_EQ(NameOf(source), "Middle source");
    EXPECT_FLOAT_EQ(source->Volume(), 0.5f);
    Frames(1);
    // Entry volume 0.5 times the constant sample value 0.25 gives 0.125.
    EXPECT_NEAR(Rms(Last(1)), 0.5 * 0.25, 1e-4);
    Frames(13);
    EXPECT_TRUE(source);
    Frames(2);
    EXPECT_FALSE(source);
}

TEST_F(SoundServiceTest, ByIndexHoldsTheIndexToThePack) {
    // The pack has entries 0 to 2 and the index is held to them: -3 gives the first, 3 and 99 the
    // last.
    const std::vector<std::pair<int, std::string>> cases = {
        {-3, "First source"}, {0, "First source"}, {1, "Middle source"},
        {2, "Last source"},   {3, "Last source"},  {99, "Last source"}};
    for (const auto& [id, name] : cases) {
        SourceHandle source =
            Service().PlayFromSoundPackByIndex(SoundType::MatchGamePositive, id, false);
        EXPECT_EQ(NameOf(source), name) << "id " << id;
        if (source) {
            Engine::DestroyImmediate(&source->GetGameObject());
        }
    }
}

TEST_F(SoundServiceTest, NoPackAnEmptyPackOrAMissingClipPlaysNothing) {
    EXPECT_FALSE(Service().PlayRandomFromSoundPack(SoundType::HitRowGameWin, false));
    EXPECT_FALSE(Service().PlayRandomFromSoundPack(SoundType::MatchGameNegative, false));
    // Both entries of this pack are unusable, one undecodable and one without a clip, so whichever
    // the draw picks must play nothing.
    EXPECT_FALSE(Service().PlayRandomFromSoundPack(SoundType::RowGameFail, false));
    EXPECT_FALSE(Service().PlayFromSoundPackByIndex(SoundType::RowGameFail, 0, true));
    EXPECT_FALSE(Service().PlayClip(nullptr, false));
    EXPECT_EQ(sound->GetGameObject().ChildCount(), 0u);
    EXPECT_EQ(audio().PlayingCount(), 0);
}

TEST_F(SoundServiceTest, RandomPlaysUseEveryEntryOfTheFirstPackAndPitchesWithinATenth) {
    std::map<std::string, int> seen;
    float lowest = 2.0f;
    float highest = 0.0f;
    for (int i = 0; i < 300; ++i) {
        SourceHandle source =
            Service().PlayRandomFromSoundPack(SoundType::MatchGamePositive, false);
        ASSERT_TRUE(source);
        ++seen[NameOf(source)];
        lowest = std::min(lowest, source->Pitch());
        highest = std::max(highest, source->Pitch());
        Engine::DestroyImmediate(&source->GetGameObject());
    }
    EXPECT_EQ(seen.size(), 3u) << "Shadow belongs to a second pack of the type";
    for (const auto& [name, count] : seen) {
        // With even odds a count averages 100 with a standard deviation of about 8, so 60 lies
        // nearly five deviations below and chance hardly gets there.
        EXPECT_GT(count, 60) << name;  // about 100 each
    }
    const float quantum = 1.0f / 4096;  // the mixer's pitch step
    // The pitch may be rounded to a step of 1/4096, about 0.00024, so the outer limits give way by
    // one step. The two checks after these make sure the range is really used to near its ends.
    EXPECT_GE(lowest, 0.9f - quantum);
    EXPECT_LE(highest, 1.1f + quantum);
    EXPECT_LT(lowest, 0.92f);
    EXPECT_GT(highest, 1.08f);
}

TEST_F(SoundServiceTest, TwoQuickPlaysHaveTheirOwnPlayersAndPitchesAsHeard) {
    SourceHandle a = Service().PlayRandomFromSoundPack(SoundType::Hit, false);
    SourceHandle b = Service().PlayRandomFromSoundPack(SoundType::Hit, false);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.Get(), b.Get());
    EXPECT_EQ(sound->GetGameObject().ChildCount(), 2u);
    EXPECT_EQ(audio().PlayingCount(), 2);
    EXPECT_NE(a->Pitch(), b->Pitch());

    // Each is measured alone while both play; a gain change settles within one block.
    b->SetMute(true);
    // The first frame takes in the mute change and is left out of the measurement; the next 12, or
    // 0.2 s, are what is measured.
    Frames(1);
    Frames(12);
    // The clips are 1000 Hz tones, so the measured frequency over 1000 is the pitch: 1050 Hz would
    // be 1.05.
    const double heardA = MeasureHz(Last(12)) / 1000.0;
    a->SetMute(true);
    b->SetMute(false);
    Frames(1);
    Frames(12);
    const double heardB = MeasureHz(Last(12)) / 1000.0;
    for (auto [heard, set] : {std::pair{heardA, a->Pitch()}, std::pair{heardB, b->Pitch()}}) {
        EXPECT_GE(heard, 0.9 - 1e-3);
        EXPECT_LE(heard, 1.1 + 1e-3);
        EXPECT_NEAR(heard, set, 1e-3);
    }
    EXPECT_GT(std::abs(heardA - heardB), 1e-3);
}

TEST_F(SoundServiceTest, ALoopingPlayerRepeatsUntilDestroyed) {
    SourceHandle source = Service().PlayClip(Clip("Saw", Ramp(0.1)), true);
    ASSERT_TRUE(source);
    EXPECT_TRUE(source->Loop());
    Frames(60);
    ASSERT_TRUE(source) << "a looping player outlives its clip";
    const auto second = Last(60);
    int restarts = 0;
    // Output samples alternate between two channels, so a step of 2 stays on one. The ramp climbs
    // within a pass, and a fall of more than 0.05 marks the jump back to its start.
    for (size_t i = 2; i < second.size(); i += 2) {
        restarts += second[i] < second[i - 2] - 0.05f;
    }
    // 0.1 s at a pitch of 0.9 .. 1.1 restarts 9 to 11 times a second.
    EXPECT_GE(restarts, 8);
    EXPECT_LE(restarts, 11);
    for (int frame = 0; frame < 60; ++frame) {
        EXPECT_FALSE(Silent(second.subspan(static_cast<size_t>(2 * Block * frame), 2 * Block)));
    }
    source->Stop();
    // Destroy takes effect as the next frame runs, unlike DestroyImmediate, hence the frame before
    // the handle is checked.
    Engine::Destroy(&source->GetGameObject());
    Frames(1);
    EXPECT_FALSE(source);
    Frames(2);
    EXPECT_TRUE(Silent(Last(2)));
    EXPECT_EQ(audio().PlayingCount(), 0);
}

TEST_F(SoundServiceTest, PlayersAreChildrenOfTheServiceAndGoWithIt) {
    SourceHandle looping = Service().PlayClip(Clip("Hum", Sine(200.0, 0.5)), true);
    SourceHandle pack = Service().PlayRandomFromSoundPack(SoundType::Hit, true);
    Frames(1);
    ASSERT_TRUE(looping && pack);
    // Players are child objects, so destroying the service's object takes them along, looping ones
    // included.
    Engine::DestroyImmediate(&sound->GetGameObject());
    EXPECT_FALSE(looping);
    EXPECT_FALSE(pack);
    EXPECT_EQ(audio().PlayingCount(), 0);
}

TEST_F(SoundServiceTest, MasterVolumeAtZeroSilencesEverything) {
    audio().SetMasterVolume(0.0f);
    Frames(1);
    Service().PlayRandomFromSoundPack(SoundType::Hit, true);
    Service().PlayClip(Clip("Loud", Constant(0.9f, 1.0)), true);
    Frames(10);
    EXPECT_TRUE(Silent(Output()));
    // The silence comes from the master volume alone: both loops keep running, which is why they
    // are heard again once it goes back up.
    EXPECT_EQ(audio().PlayingCount(), 2);
    audio().SetMasterVolume(1.0f);
    Frames(2);
    EXPECT_GT(Rms(Last(1)), 0.5);
}

TEST_F(SoundServiceTest, SettingThePositionSkips) {
    SourceHandle source = Service().PlayClip(Clip("Ramp", Ramp(1.0)), false);
    ASSERT_TRUE(source);
    Frames(1);
    EXPECT_NEAR(Last(1)[0], 0.0f, 1e-6);
    source->SetTime(0.5f);
    Frames(1);
    // The ramp's value is the clip position it was read at.
    EXPECT_NEAR(Last(1)[0], 0.5f, 1e-4);
    // One block was played from 0.5 on, which moves the clip by the pitch times the block's
    // length: at pitch 1 that is 1/60 s, to about 0.517.
    EXPECT_NEAR(source->Time(), 0.5 + source->Pitch() * Block / static_cast<double>(Rate), 1e-3);
}

TEST_F(SoundServiceTest, PackClipsArriveInALaterFrame) {
    // Drops the services whose clips have already arrived; the new ones are then looked at before
    // a frame has brought theirs.
    Engine::DestroyImmediate(&locator->GetGameObject());
    MakeServices("config/TestSounds.json");
    EXPECT_FALSE(sound->ClipsSettled());
    // A play that comes too early is refused, not queued, so the caller has to ask again once the
    // clips are there.
    EXPECT_FALSE(Service().PlayRandomFromSoundPack(SoundType::Hit, false)) << "not loaded yet";
    Frames(1);
    EXPECT_TRUE(Service().PlayRandomFromSoundPack(SoundType::Hit, false));
}

TEST_F(SoundServiceTest, AServiceDestroyedWhileLoadingHoldsNothing) {
    Engine::DestroyImmediate(&locator->GetGameObject());
    MakeServices("config/TestSounds.json");
    Engine::DestroyImmediate(&locator->GetGameObject());
    // Loads still under way get these frames to finish with no service left to take them, and must
    // leave no reference behind.
    Frames(2);
    EXPECT_EQ(world().runtime().Assets().RefCount("Test/HitA.wav"), 0);
    EXPECT_FALSE(world().Logged("Released asset"));
}

TEST_F(SoundServiceTest, WithoutADataServiceSoundsPlayAtTheirVolume) {
    Engine::DestroyImmediate(&locator->GetGameObject());
    // The false leaves out the data service, so there is no sound setting to read; the service
    // logs that and plays as if sound were on.
    MakeServices("config/TestSounds.json", false);
    EXPECT_TRUE(world().Logged("Sound Service: no data service"));
    Frames(1);
    SourceHandle source =
        Service().PlayFromSoundPackByIndex(SoundType::MatchGamePositive, 1, false);
    ASSERT_TRUE(source);
    EXPECT_FLOAT_EQ(source->Volume(), 0.5f);
}

// The authored config: one pack per kind with the clips of the game-sounds catalogue (and the
// buttons' click), each of which plays (the sound forge made them in the build's content folder).
TEST_F(SoundServiceTest, TheAuthoredConfigPlaysEveryGameSound) {
    std::string error;
    // An unreadable file turns into the text null, which parses to a JSON null and fails the check
    // below with the error printed, where empty text would make parse throw.
    auto catalogue = nlohmann::json::parse(
        Engine::Content::ReadText("catalogues/GameSounds.json", &error).value_or("null"));
    ASSERT_TRUE(catalogue.is_object()) << error;
    Engine::CodecContext ctx;
    auto config = Engine::ConfigAsset::Load<Core::Services::SoundServiceConfig>(
        "config/SoundServiceConfig.json", ctx);
    ASSERT_TRUE(config);
    EXPECT_EQ(ctx.errors, std::vector<std::string>{});
    const std::vector<std::pair<SoundType, std::string>> kinds = {
        {SoundType::MatchGamePositive, "MatchGamePositive"},
        {SoundType::MatchGameNegative, "MatchGameNegative"},
        {SoundType::Hit, "Hit"},
        {SoundType::RowGameFail, "RowGameFail"},
        {SoundType::HitRowGameWin, "HitRowGameWin"},
        {SoundType::ButtonClick, "click"}};
    ASSERT_EQ(config->soundPacks.size(), kinds.size());
    Engine::DestroyImmediate(&locator->GetGameObject());
    MakeServices("config/SoundServiceConfig.json");
    Frames(1);
    ASSERT_TRUE(sound->ClipsSettled());
    for (const auto& [kind, name] : kinds) {
        std::vector<std::string> keys;
        // Collects from each pack of the kind, so a doubled pack would lengthen the list and fail
        // the comparison below, which also fixes the order of the clips.
        for (const auto& p : config->soundPacks) {
            if (p.soundType == kind) {
                for (const auto& option : p.sounds) {
                    keys.push_back(option.clip.key);
                    EXPECT_FLOAT_EQ(option.volume, 1.0f);
                }
            }
        }
        // The buttons' click is the catalogue's one clip beside the packs.
        const auto wanted = catalogue["packs"].contains(name)
                                ? catalogue["packs"][name].get<std::vector<std::string>>()
                                : std::vector<std::string>{catalogue[name].get<std::string>()};
        EXPECT_EQ(keys, wanted) << name;
        for (int i = 0; i < static_cast<int>(keys.size()); ++i) {
            SourceHandle source = Service().PlayFromSoundPackByIndex(kind, i, false);
            ASSERT_TRUE(source) << keys[static_cast<size_t>(i)] << " did not load";
            EXPECT_GT(source->Clip()->Length(), 0.05f);
            // Three frames are 0.05 s, the length that the clip was just shown to exceed.
            Frames(3);
            EXPECT_GT(Rms(Last(3)), 1e-3) << keys[static_cast<size_t>(i)] << " is not heard";
            // Removed before the next clip starts, or its tail could make a silent clip seem
            // heard.
            Engine::DestroyImmediate(&source->GetGameObject());
        }
    }
}

}  // namespace
}  // namespace Velvik::Testing
