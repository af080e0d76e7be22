/*
 * Runs the file-fed microphone and the OpenAL one through start, update, position query and end,
 * and checks the samples that land in the clip Start returned. A one-second tone is written as a
 * WAV file and decoded again, so recordings are compared with the decoder's output and not with
 * the generated floats. The file-fed microphone is stepped by update calls, which makes its
 * expected positions exact; the OpenAL case waits real time and asks only for some progress.
 */
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdlib>
#include <thread>

#include "AudioTestSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/FileMicrophone.h"
#include "engine/audio/OpenAlMicrophone.h"

using namespace Engine;

namespace {

// Divides the rates used here evenly: 44100 / 60 = 735 and 48000 / 60 = 800 samples per update, so
// positions can be asserted without rounding.
constexpr int Fps = 60;

class FileFeed : public testing::Test {
protected:
    AudioTest::TempDir dir;
    // Built from dir, so it must stay declared after it: members are initialised in declaration
    // order.
    std::filesystem::path input = dir / "voice.wav";
    std::shared_ptr<AudioClip> voice;

    void SetUp() override {
        AudioTest::WriteSound(input, AudioTest::Sine(220.0, 44100, 44100), 1, 44100,
                              SF_FORMAT_WAV | SF_FORMAT_PCM_16);
        // The 16-bit file rounds the sine's samples; decoding it gives a reference that can be
        // compared exactly.
        voice = DecodeAudioClip(input, "voice.wav").clip;
        ASSERT_TRUE(voice);
    }
};

TEST_F(FileFeed, YieldsTheFilesSamplesInStepWithFrames) {
    FileMicrophone mic(input, Fps);
    auto clip = mic.Start("", false, 2, 44100);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Samples(), 2 * 44100);
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_TRUE(mic.IsRecording(""));
    EXPECT_EQ(mic.GetPosition(""), 0);

    int64_t expected = 0;
    for (int frame = 0; frame < 10; ++frame) {
        mic.Update();
        expected += AudioSystem::SamplesForFrame(44100, frame, Fps);
        ASSERT_EQ(mic.GetPosition(""), expected) << "frame " << frame;
    }
    EXPECT_EQ(expected, 7350);
    for (int64_t i = 0; i < expected; ++i) {
        ASSERT_EQ(clip->Data()[static_cast<size_t>(i)], voice->Data()[static_cast<size_t>(i)]) << i;
    }
    // Nothing beyond the position has been written yet.
    EXPECT_EQ(clip->Data()[static_cast<size_t>(expected) + 100], 0.0f);
}

TEST_F(FileFeed, RunsOutIntoSilenceAndStopsWhenTheClipIsFull) {
    FileMicrophone mic(input, Fps);  // one second of input
    auto clip = mic.Start(FileMicrophone::DeviceName, false, 2, 44100);
    // 119 updates give 119 * 735 = 87465 samples, one update short of the clip's 88200, so the
    // next one fills it and ends the recording.
    for (int frame = 0; frame < 119; ++frame) {
        mic.Update();
    }
    EXPECT_TRUE(mic.IsRecording(""));
    mic.Update();
    EXPECT_FALSE(mic.IsRecording(""));
    EXPECT_EQ(mic.GetPosition(""), 2 * 44100);
    // Index 44099 is the last sample of the input; from 44100 on the clip must hold zeros.
    EXPECT_EQ(clip->Data()[44099], voice->Data()[44099]);
    const auto tail = clip->Data().subspan(44100);
    EXPECT_TRUE(std::all_of(tail.begin(), tail.end(), [](float v) { return v == 0.0f; }));
}

TEST_F(FileFeed, LoopingRecordingWrapsToTheStart) {
    FileMicrophone mic(input, Fps);
    auto clip = mic.Start("", true, 1, 44100);
    for (int frame = 0; frame < 70; ++frame) {
        mic.Update();
    }
    EXPECT_TRUE(mic.IsRecording(""));
    // 70 * 735 = 51450 samples were fed; less one clip length of 44100 the position is 7350.
    EXPECT_EQ(mic.GetPosition(""), 70 * 735 - 44100);
    // The second pass is past the input's end, so the start is overwritten with silence.
    EXPECT_EQ(clip->Data()[100], 0.0f);
    // Lies beyond 7350, so it still holds the first pass.
    EXPECT_EQ(clip->Data()[44000], voice->Data()[44000]);
}

TEST_F(FileFeed, EndStopsFillingAndPlaybackHearsTheRecording) {
    FileMicrophone mic(input, Fps);
    auto clip = mic.Start("", false, 1, 48000);  // the file is brought to 48 kHz
    for (int frame = 0; frame < 30; ++frame) {
        mic.Update();
    }
    mic.End("");
    EXPECT_FALSE(mic.IsRecording(""));
    const int64_t recorded = mic.GetPosition("");
    EXPECT_EQ(recorded, 24000);
    // An update after End must not move the position, which stays readable.
    mic.Update();
    EXPECT_EQ(mic.GetPosition(""), recorded);

    // The resampled voice still is a 220 Hz tone.
    EXPECT_NEAR(AudioTest::ZeroCrossingHz(clip->Data().first(24000), 1, 48000), 220.0, 0.5);

    // Mixes at the clip's own 48000 Hz, so the output can be compared sample by sample.
    AudioSystem audio(AudioSettings::Loopback(48000));
    auto player = audio.CreatePlayer();
    player->SetClip(clip);
    player->Play();
    // 800 samples are one frame at 48 kHz; the output is interleaved stereo, hence the 2 * i for
    // the left channel.
    const auto out = audio.RenderFrame(800);
    for (int i = 0; i < 800; ++i) {
        ASSERT_FLOAT_EQ(out[2 * i], clip->Data()[static_cast<size_t>(i)]) << i;
    }
}

TEST(FileMicrophone, WithoutAFileRecordsSilence) {
    FileMicrophone mic({}, Fps);
    auto clip = mic.Start("", false, 1, 44100);
    ASSERT_TRUE(clip);
    for (int frame = 0; frame < 20; ++frame) {
        mic.Update();
    }
    EXPECT_EQ(mic.GetPosition(""), 20 * 735);
    EXPECT_TRUE(
        std::all_of(clip->Data().begin(), clip->Data().end(), [](float v) { return v == 0.0f; }));
}

TEST(FileMicrophone, AnUnreadableFileLogsAndRecordsSilence) {
    AudioTest::LogCapture log;
    FileMicrophone mic("/nonexistent/voice.wav", Fps);
    // Counted before Start: the constructor already reports the file.
    EXPECT_GE(log.Count(LogLevel::Error, "/nonexistent/voice.wav"), 1);
    auto clip = mic.Start("", false, 1, 44100);
    ASSERT_TRUE(clip);
    mic.Update();
    EXPECT_EQ(mic.GetPosition(""), 735);
}

TEST(FileMicrophone, StereoInputIsMixedToMono) {
    AudioTest::TempDir dir;
    std::vector<float> stereo(2 * 4410);
    for (size_t i = 0; i < 4410; ++i) {
        stereo[2 * i] = 0.5f;
        stereo[2 * i + 1] = 0.25f;
    }
    // A float file keeps 0.5 and 0.25 exact, so their mean (0.5 + 0.25) / 2 = 0.375 carries no
    // 16-bit rounding.
    AudioTest::WriteSound(dir / "s.wav", stereo, 2, 44100, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    FileMicrophone mic(dir / "s.wav", Fps);
    auto clip = mic.Start("", false, 1, 44100);
    mic.Update();
    EXPECT_FLOAT_EQ(clip->Data()[0], 0.375f);
}

TEST(FileMicrophone, RefusesUnknownDevicesAndBadArguments) {
    AudioTest::LogCapture log;
    FileMicrophone mic({}, Fps);
    EXPECT_EQ(mic.Devices(), std::vector<std::string>{FileMicrophone::DeviceName});
    EXPECT_EQ(mic.Start("USB headset", false, 5, 44100), nullptr);
    EXPECT_EQ(mic.Start("", false, 0, 44100), nullptr);
    EXPECT_EQ(mic.Start("", false, 5, 0), nullptr);
    // One error for each refusal: unknown device, zero length, zero frequency.
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_FALSE(mic.IsRecording(""));
}

TEST(OpenAlMicrophone, WithoutACaptureDeviceRecordsSilenceAfterOneWarning) {
    // OpenAL's null backend has no capture: a machine without a microphone, and no sound
    // server probed.
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    AudioTest::LogCapture log;
    // The driver choice has to come first, because OpenAL reads it once per process.
    OpenAlMicrophone mic;
    auto clip = mic.Start("", false, 1, 16000);
    ASSERT_TRUE(clip);
    EXPECT_EQ(log.Count(LogLevel::Warning, "no capture device"), 1);
    EXPECT_TRUE(mic.IsRecording(""));
    // Silence advances with the clock here, not with update counts; a sleep is inexact, so only a
    // position above zero is asked for.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    mic.Update();
    EXPECT_GT(mic.GetPosition(""), 0);
    mic.End("");
    EXPECT_FALSE(mic.IsRecording(""));
    // A second recording does not warn again.
    mic.Start("", false, 1, 16000);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

}  // namespace
