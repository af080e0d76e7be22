/*
 * Drives audio components inside a headless game world and checks both their state and the sound
 * they leave in the recorded mix. Each world frame passes through the hook, which renders 1/60 s
 * of sound and moves the microphone on by the same time. Recording runs from SetUp() until
 * Recorded() stops it and loads the file. One test does without an audio system and shows that a
 * component keeps its settings all the same.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include "AudioTestSupport.h"
#include "engine/audio/AudioAssets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFrameHook.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/FileMicrophone.h"
#include "engine/core/AssetLoader.h"
#include "engine/core/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "tests/support/TestWorld.h"

using namespace Engine;

namespace {

constexpr int kRate = 48000;
constexpr int kBlock = 800;

// The value tells the frame modulo 100, from 0.005 up to 0.5, and is never zero, so sound and
// silence cannot be confused.
std::shared_ptr<AudioClip> Ramp(int frames) {
    std::vector<float> samples(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        samples[static_cast<size_t>(i)] = static_cast<float>(i % 100 + 1) / 200.0f;
    }
    return std::make_shared<AudioClip>("ramp", 1, kRate, std::move(samples));
}

// Returns interleaved samples, or an empty vector when the file cannot be opened. The buffer is
// sized in samples, frames times channels, while the read call counts frames.
std::vector<float> ReadWav(const std::filesystem::path& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        return {};
    }
    std::vector<float> data(static_cast<size_t>(info.frames * info.channels));
    sf_readf_float(file, data.data(), info.frames);
    sf_close(file);
    return data;
}

// A headless world whose audio phase mixes through loopback and records what it mixed.
class AudioWorld : public testing::Test {
protected:
    Testing::TestWorld world{60};
    AudioSystem audio{AudioSettings::Loopback(kRate)};
    FileMicrophone microphone{{}, 60};
    // Members are built from top to bottom and destroyed in reverse. The hook is given the world,
    // the system and the microphone, so it has to be declared after them.
    AudioFrameHook hook{world.runtime(), audio, &microphone, 60};
    AudioTest::TempDir dir;

    void SetUp() override { ASSERT_TRUE(audio.StartRecording(dir / "out.wav")); }

    // Ends the recording, so frames run after this call are not in the file. Call it after the
    // last frame to be checked.
    std::vector<float> Recorded() {
        audio.StopRecording();
        return ReadWav(dir / "out.wav");
    }

    AudioSource* MakeSource(const char* name) {
        return GameObject::Create(name)->AddComponent<AudioSource>();
    }
};

TEST_F(AudioWorld, TheAudioPhaseRendersOneFrameOfSamplesPerFrame) {
    AudioSource* source = MakeSource("Beep source");
    source->SetClip(Ramp(kRate));
    source->Play();
    world.Frames(3);
    EXPECT_EQ(audio.RenderedFrames(), 3);
    const auto out = Recorded();
    ASSERT_EQ(out.size(), 2u * 3 * kBlock);
    // Started before the first frame, heard from its first sample on.
    EXPECT_NEAR(out[0], 1.0f / 200, 1e-4);
    // Frame 150 holds (150 % 100 + 1) / 200 = 0.255. The tolerance leaves room for the rounding to
    // 16 bits in the file.
    EXPECT_NEAR(out[2 * 150], 51.0f / 200, 1e-4);
    EXPECT_NEAR(source->Time(), 3.0 * kBlock / kRate, 1e-6);
}

TEST_F(AudioWorld, DestroyingTheObjectStopsTheSound) {
    AudioSource* source = MakeSource("Loop source");
    source->SetClip(Ramp(kRate));
    source->SetLoop(true);
    source->Play();
    world.Frames(2);
    EXPECT_EQ(audio.PlayingCount(), 1);
    // Destroy() waits for the end of the frame, so the third frame may still sound and the silence
    // check starts after 3 × 800 frames. DestroyImmediate() below needs no frame at all.
    Destroy(&source->GetGameObject());
    world.Frames(1);  // destroyed at the end of this frame
    EXPECT_EQ(audio.PlayingCount(), 0);
    world.Frames(1);
    const auto out = Recorded();
    EXPECT_TRUE(AudioTest::Silent(std::span(out).subspan(2 * 3 * kBlock)));

    AudioSource* other = MakeSource("Other source");
    other->SetClip(Ramp(kRate));
    other->Play();
    EXPECT_EQ(audio.PlayingCount(), 1);
    DestroyImmediate(&other->GetGameObject());
    EXPECT_EQ(audio.PlayingCount(), 0);
}

TEST_F(AudioWorld, DeactivatingTheObjectStopsIt) {
    AudioSource* source = MakeSource("Source");
    source->SetClip(Ramp(kRate));
    source->Play();
    world.Frames(1);
    // Deactivating acts as a stop, not a pause: the position is back at 0 without another frame.
    source->GetGameObject().SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0.0f);
}

TEST_F(AudioWorld, SettingsSurviveUntilThereIsAClipAndAreHeard) {
    AudioSource* source = MakeSource("Source");
    source->SetVolume(0.5f);
    source->SetPitch(1.25f);
    source->SetLoop(true);
    source->SetClip(Ramp(kRate));
    ASSERT_NE(source->Player(), nullptr);
    EXPECT_FLOAT_EQ(source->Player()->Volume(), 0.5f);
    EXPECT_FLOAT_EQ(source->Player()->Pitch(), 1.25f);
    EXPECT_TRUE(source->Player()->Loop());
    source->Play();
    world.Frames(1);
    // At pitch 1.25 a block of 800 output frames uses 1000 clip frames, about 0.0208 s.
    EXPECT_NEAR(source->Time(), 1.25 * kBlock / kRate, 1e-5);
    EXPECT_NEAR(Recorded()[0], 0.5f / 200, 1e-4);
}

TEST_F(AudioWorld, AnAuthoredClipKeyLoadsAndPlaysOnAwake) {
    // The sound loader and the content root must be in place before the template is instantiated,
    // because the clip is named only by its key and looked up under that root.
    RegisterAudioAssets();
    std::filesystem::create_directories(dir / "Sounds");
    AudioTest::WriteSound(dir / "Sounds/Boing.wav", std::vector<float>(4800, 0.25f), 1, kRate,
                          SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    Content::SetRoots({dir / ""});
    const TemplateAsset asset{"templates/Boing.json", nlohmann::json::parse(R"({
        "name": "Boing source",
        "components": [{ "type": "AudioSource", "clip": "Sounds/Boing.wav", "volume": 0.5,
                         "loop": true, "playOnAwake": true }]
    })")};
    std::vector<std::string> errors;
    GameObject* object = Prefab::Instantiate(asset, nullptr, &errors);
    EXPECT_EQ(errors, std::vector<std::string>{});
    auto* source = object->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->Loop());
    EXPECT_FALSE(source->IsPlaying()) << "the clip arrives in a later frame";
    // The request to play on awake has to outlast the load: the source starts once its clip has
    // arrived.
    world.Frames(2);
    ASSERT_NE(source->Clip(), nullptr);
    EXPECT_EQ(source->Clip()->Name(), "Boing");
    EXPECT_TRUE(source->IsPlaying());
    // The source accounts for the one reference to the clip, and destroying its object gives it
    // back at once.
    EXPECT_EQ(world.runtime().Assets().RefCount("Sounds/Boing.wav"), 1);
    DestroyImmediate(object);
    EXPECT_EQ(world.runtime().Assets().RefCount("Sounds/Boing.wav"), 0);
}

TEST_F(AudioWorld, TheMicrophoneTakesInOneFrameOfSamplesPerFrame) {
    auto clip = microphone.Start("", false, 1, 44100);
    world.Frames(10);
    // 10 frames at 60 fps are 1/6 s, which is 7350 samples at 44100. The position counts at the
    // rate passed to Start(), not at the mixer's 48000.
    EXPECT_EQ(microphone.GetPosition(""), 7350);
}

// Does not use the AudioWorld fixture, whose own system would become the current one.
TEST(AudioSourceWithoutAudio, KeepsItsSettingsAndStaysSilent) {
    Testing::TestWorld world;
    ASSERT_EQ(AudioSystem::Current(), nullptr);
    auto* source = GameObject::Create("Source")->AddComponent<AudioSource>();
    source->SetClip(Ramp(kRate));
    source->SetVolume(0.25f);
    source->Play();
    world.Frames(2);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->Volume(), 0.25f);
    EXPECT_EQ(source->Player(), nullptr);
}

}  // namespace
