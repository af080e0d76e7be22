// The window build's device paths, run on OpenAL Soft's null backend, which needs no sound
// card but mixes in real time like one. This is its own executable because OpenAL reads the
// backend choice once per process, at its first call.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdlib>
#include <thread>

#include "AudioTestSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/audio/AudioSystem.h"

using namespace Engine;

namespace {

const bool nullBackend = [] { return ::setenv("ALSOFT_DRIVERS", "null", 1) == 0; }();

std::shared_ptr<AudioClip> CounterClip(int frames, int rate) {
    std::vector<float> samples(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        samples[static_cast<size_t>(i)] = static_cast<float>(i % 1000 + 1) / 2000.0f;
    }
    return std::make_shared<AudioClip>("counter", 1, rate, std::move(samples));
}

// Runs frames of about 5 ms of real time until the player is done (at most 2 s).
void RunUntilStopped(AudioSystem& audio, AudioPlayer& player) {
    for (int i = 0; i < 400 && player.IsPlaying(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        audio.Update();
    }
}

TEST(NullDevice, PlaysDirectlyAndCannotBeRecorded) {
    ASSERT_TRUE(nullBackend);
    AudioTest::LogCapture log;
    AudioSystem audio(AudioSettings{});
    ASSERT_TRUE(audio.HasDevice());
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    AudioTest::TempDir dir;
    EXPECT_FALSE(audio.StartRecording(dir / "out.wav"));
    EXPECT_EQ(log.Count(LogLevel::Error, "recordable"), 1);

    auto player = audio.CreatePlayer();
    player->SetClip(CounterClip(audio.Frequency() / 20, audio.Frequency()));
    player->Play();
    EXPECT_TRUE(player->IsPlaying());
    RunUntilStopped(audio, *player);
    EXPECT_FALSE(player->IsPlaying());
}

TEST(NullDevice, RecordableDeviceStreamsTheMixAndRecordsIt) {
    AudioSettings settings;
    settings.recordable = true;
    AudioSystem audio(settings);
    ASSERT_TRUE(audio.HasDevice());
    AudioTest::TempDir dir;
    ASSERT_TRUE(audio.StartRecording(dir / "out.wav"));
    const int rate = audio.Frequency();
    auto player = audio.CreatePlayer();
    player->SetClip(CounterClip(rate / 10, rate));
    audio.Update();
    player->Play();
    RunUntilStopped(audio, *player);
    EXPECT_FALSE(player->IsPlaying()) << "the device consumes the stream in real time";
    audio.StopRecording();

    SF_INFO info{};
    SNDFILE* file = sf_open((dir / "out.wav").c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr);
    std::vector<float> out(static_cast<size_t>(info.frames * info.channels));
    sf_readf_float(file, out.data(), info.frames);
    sf_close(file);
    ASSERT_GE(info.frames, rate / 10);
    // The whole clip is in the recording, in one piece.
    size_t first = 0;
    while (first < out.size() && out[first] == 0.0f) {
        ++first;
    }
    ASSERT_LE(first / 2 + rate / 10, static_cast<size_t>(info.frames));
    for (int i = 0; i < rate / 10; i += 7) {
        ASSERT_NEAR(out[first + 2 * static_cast<size_t>(i)],
                    static_cast<float>(i % 1000 + 1) / 2000.0f, 1.0 / 16384)
            << i;
    }
}

}  // namespace
