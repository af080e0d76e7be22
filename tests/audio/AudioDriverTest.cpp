/*
 * Takes the headless audio driver through a whole round: a generated voice file feeds the
 * microphone, a component plays the captured clip, and the mix is read back from disk and
 * measured. The driver sits in an inner scope so that it is gone, and the recording with it,
 * before the file is opened.
 */
#include "engine/audio/AudioDriver.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include "AudioTestSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "tests/support/TestWorld.h"

using namespace Engine;

namespace {

TEST(AudioDriver, HeadlessRunRecordsTheMixAndFeedsTheMicrophoneFromTheFile) {
    AudioTest::TempDir dir;
    AudioTest::WriteSound(dir / "voice.wav", AudioTest::Sine(200.0, 44100, 44100), 1, 44100,
                          SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    Testing::TestWorld world(30);
    AudioDriverOptions options;
    options.headless = true;
    options.fps = 30;
    options.recordAudio = dir / "mix.wav";
    options.micInput = dir / "voice.wav";
    {
        AudioDriver audio(world.runtime(), options);
        EXPECT_EQ(AudioSystem::Current(), &audio.System());
        auto recording = audio.GetMicrophone().Start("", false, 2, 44100);
        world.Frames(15);
        // 15 frames at 30 fps are 0.5 s, and 0.5 × 44100 is 22050 captured samples.
        EXPECT_EQ(audio.GetMicrophone().GetPosition(""), 22050);
        audio.GetMicrophone().End("");

        // What the microphone heard, played back by a component, ends up in the recording.
        auto* source = GameObject::Create("Cactus")->AddComponent<AudioSource>();
        source->SetClip(recording);
        // 15 frames at this pitch use 0.65 s of the 2 s clip, so the source is still playing
        // afterwards, though only the first 0.5 s was captured.
        source->SetPitch(1.3f);
        source->Play();
        world.Frames(15);
        EXPECT_TRUE(source->IsPlaying());
    }
    EXPECT_EQ(AudioSystem::Current(), nullptr);

    SF_INFO info{};
    SNDFILE* file = sf_open((dir / "mix.wav").c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(info.frames, 30 * 1600);  // 48 kHz at 30 fps, 30 frames
    std::vector<float> mix(static_cast<size_t>(info.frames) * 2);
    sf_readf_float(file, mix.data(), info.frames);
    sf_close(file);
    const auto first = std::span(mix).first(15 * 1600 * 2);
    EXPECT_TRUE(std::all_of(first.begin(), first.end(), [](float v) { return v == 0.0f; }));
    // 200 Hz raised by 1.3 (and brought from 44.1 to 48 kHz by the mixer).
    EXPECT_NEAR(AudioTest::ZeroCrossingHz(std::span(mix).subspan(15 * 1600 * 2), 2, 48000), 260.0,
                1.0);
}

}  // namespace
