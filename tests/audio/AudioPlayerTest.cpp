/*
 * Exercises players and the system that mixes them by rendering blocks on demand and comparing the
 * samples with known input. With loopback settings playback moves only when a test renders, so
 * positions and levels can be worked out beforehand; the device test at the end follows real time
 * instead. The usual path is to create a player, give it a clip, start it and render. Where gain
 * changes during playback, one block is rendered and thrown away before the level is checked.
 */
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdlib>
#include <thread>

#include "AudioTestSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/audio/AudioSystem.h"

using namespace Engine;

namespace {

constexpr int Rate = 48000;
constexpr int Block = 800;  // one frame at 60 fps

// At the default rate the mixer has nothing to resample, so output frame i can be compared with
// clip sample i. Another rate brings the resampler in.
std::shared_ptr<AudioClip> MonoClip(std::vector<float> samples, int rate = Rate) {
    return std::make_shared<AudioClip>("test", 1, rate, std::move(samples));
}

// Sample i holds a value that tells where it came from: (i % 1000 + 1) / 2000.
std::shared_ptr<AudioClip> CounterClip(int frames) {
    std::vector<float> samples(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        // The + 1 keeps each value above zero, so no sample passes for silence. Values run from
        // 0.0005 to 0.5 and repeat after 1000 frames, so positions a multiple of 1000 apart look
        // the same.
        samples[static_cast<size_t>(i)] = static_cast<float>(i % 1000 + 1) / 2000.0f;
    }
    return MonoClip(std::move(samples));
}

// Takes a position in the clip, not in the output, so a test that loops has to reduce the output
// frame by the clip length first.
float CounterAt(int64_t i) {
    return static_cast<float>(i % 1000 + 1) / 2000.0f;
}

// The test framework builds a new fixture for each test, so no player or volume carries over.
// Players made inside a test body are destroyed before this system is.
class Loopback : public testing::Test {
protected:
    AudioSystem audio{AudioSettings::Loopback(Rate)};

    // The copy lets a test keep one block while it renders more. Output is interleaved stereo:
    // frame i is at 2 * i and 2 * i + 1, and 800 frames give 1600 floats.
    std::vector<float> Render(int frames) {
        const auto out = audio.RenderFrame(frames);
        return {out.begin(), out.end()};
    }
    std::vector<float> RenderSeconds(double seconds) {
        return Render(static_cast<int>(seconds * Rate));
    }
};

TEST_F(Loopback, APlayedClipIsHeardFromTheFirstSampleOfTheNextBlock) {
    auto player = audio.CreatePlayer();
    player->SetClip(CounterClip(Rate));
    // Rendering before Play() must not use up the clip: the block after it still begins with
    // sample 0.
    EXPECT_TRUE(AudioTest::Silent(Render(Block)));

    player->Play();
    EXPECT_TRUE(player->IsPlaying());
    const auto out = Render(Block);
    // A mono clip comes out unchanged on both channels.
    for (int i = 0; i < Block; ++i) {
        ASSERT_FLOAT_EQ(out[2 * i], CounterAt(i)) << "frame " << i;
        ASSERT_FLOAT_EQ(out[2 * i + 1], CounterAt(i)) << "frame " << i;
    }
    EXPECT_EQ(player->TimeSamples(), Block);
}

TEST_F(Loopback, StereoClipKeepsItsChannels) {
    std::vector<float> stereo(2 * 4800);
    for (size_t i = 0; i < 4800; ++i) {
        stereo[2 * i] = 0.25f;
        stereo[2 * i + 1] = -0.5f;
    }
    auto player = audio.CreatePlayer();
    player->SetClip(std::make_shared<AudioClip>("stereo", 2, Rate, stereo));
    player->Play();
    const auto out = Render(Block);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    EXPECT_FLOAT_EQ(out[1], -0.5f);
    // Index 1598 is the left sample of the last frame in the block.
    EXPECT_FLOAT_EQ(out[2 * Block - 2], 0.25f);
}

class Pitch : public Loopback, public testing::WithParamInterface<float> {};

TEST_P(Pitch, MeasuresInTheOutput) {
    auto player = audio.CreatePlayer();
    // One second of tone is enough: the first block and the half second after it use about 0.67 s
    // of the clip at the highest pitch, 1.3.
    player->SetClip(MonoClip(AudioTest::Sine(480.0, Rate, Rate)));
    player->SetPitch(GetParam());
    player->Play();
    Render(Block);  // skip the first block, then measure half a second
    const auto out = RenderSeconds(0.5);
    const double hz = AudioTest::ZeroCrossingHz(out, 2, Rate);
    // OpenAL steps pitch in 1/4096, so 1.1 plays as 4506/4096; 0.2 % covers that.
    EXPECT_NEAR(hz / 480.0, GetParam(), 0.002 * GetParam());
}

INSTANTIATE_TEST_SUITE_P(Values, Pitch, testing::Values(0.9f, 1.0f, 1.1f, 1.3f),
                         [](const auto& info) {
                             // A test name cannot hold a dot, so the factor is scaled to a whole
                             // number: 0.9 becomes x90.
                             return "x" + std::to_string(static_cast<int>(info.param * 100));
                         });

TEST_F(Loopback, TwoQuickPlaysAtDifferentPitchesSoundTogether) {
    // At amplitude 0.25 the two tones add up to 0.5 at most, so the sum cannot clip and disturb
    // the levels measured below.
    const auto clip = MonoClip(AudioTest::Sine(480.0, Rate, Rate, 0.25f));
    auto low = audio.CreatePlayer();
    auto high = audio.CreatePlayer();
    low->SetClip(clip);
    high->SetClip(clip);
    // The pitches move 480 Hz to 432 and 528 Hz, which are the frequencies looked for below.
    low->SetPitch(0.9f);
    high->SetPitch(1.1f);
    low->Play();
    Render(Block);
    high->Play();
    Render(Block);
    // Over 0.4 s, tones 48 Hz apart slip by about 19 cycles, so each one nearly averages out when
    // the other is measured.
    const auto out = RenderSeconds(0.4);
    // Both tones at their full 0.25 and nothing at the clip's own pitch.
    EXPECT_NEAR(AudioTest::ToneLevel(out, 432.0, Rate), 0.25, 0.02);
    EXPECT_NEAR(AudioTest::ToneLevel(out, 528.0, Rate), 0.25, 0.02);
    EXPECT_LT(AudioTest::ToneLevel(out, 480.0, Rate), 0.02);
    EXPECT_EQ(audio.PlayingCount(), 2);
}

TEST_F(Loopback, LoopingPlayerRepeatsUntilStopped) {
    constexpr int Length = 1200;  // 25 ms, so a block boundary falls inside a repetition
    auto player = audio.CreatePlayer();
    player->SetClip(CounterClip(Length));
    player->SetLoop(true);
    player->Play();
    std::vector<float> all;
    for (int frame = 0; frame < 30; ++frame) {
        const auto out = Render(Block);
        all.insert(all.end(), out.begin(), out.end());
    }
    // 97 shares no factor with 1200, so the checks fall on different places of the repetition
    // instead of the same few.
    for (int i = 0; i < 30 * Block; i += 97) {
        ASSERT_FLOAT_EQ(all[2 * i], CounterAt(i % Length)) << "frame " << i;
    }
    EXPECT_TRUE(player->IsPlaying());

    player->Stop();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_TRUE(AudioTest::Silent(Render(Block)));
    EXPECT_EQ(player->TimeSamples(), 0);
}

TEST_F(Loopback, OneShotEndsByItself) {
    auto player = audio.CreatePlayer();
    player->SetClip(CounterClip(2000));
    player->Play();
    // A single call runs past the end of the clip, so the change to silence happens inside the
    // block: frames 2000 to 2999 must be zero.
    const auto out = Render(3000);
    EXPECT_FLOAT_EQ(out[2 * 1999], CounterAt(1999));
    EXPECT_TRUE(AudioTest::Silent(std::span(out).subspan(2 * 2000)));
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(audio.PlayingCount(), 0);
}

TEST_F(Loopback, ClipAtAnotherRateLastsItsLengthInTime) {
    // 0.5 s at 44.1 kHz is resampled, not played fast.
    auto player = audio.CreatePlayer();
    player->SetClip(MonoClip(std::vector<float>(22050, 0.5f), 44100));
    player->Play();
    // 22050 samples at 44.1 kHz fill 24000 output frames. This stops at 23200, just before the
    // end, and the next render reaches 24800, just after it.
    Render(Rate / 2 - Block);
    EXPECT_TRUE(player->IsPlaying());
    Render(2 * Block);
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(Loopback, MasterVolumeZeroSilencesEverything) {
    auto a = audio.CreatePlayer();
    auto b = audio.CreatePlayer();
    a->SetClip(CounterClip(Rate));
    b->SetClip(MonoClip(AudioTest::Sine(300.0, Rate, Rate)));
    a->SetLoop(true);
    a->Play();
    b->Play();
    EXPECT_FALSE(AudioTest::Silent(Render(Block)));

    audio.SetMasterVolume(0.0f);
    EXPECT_FLOAT_EQ(audio.MasterVolume(), 0.0f);
    Render(Block);  // OpenAL fades a gain change over one block to avoid a click
    for (int frame = 0; frame < 5; ++frame) {
        ASSERT_TRUE(AudioTest::Silent(Render(Block))) << "block " << frame;
    }
    // Silenced players still count as playing and their positions move on, which is why the
    // position is read again below.
    EXPECT_EQ(audio.PlayingCount(), 2);

    audio.SetMasterVolume(1.0f);
    Render(Block);
    // Read before rendering, because TimeSamples() gives the clip frame with which the next block
    // begins.
    const int64_t at = a->TimeSamples();
    EXPECT_FLOAT_EQ(Render(Block)[0], CounterAt(at) + b->Clip()->Data()[b->TimeSamples() - Block]);
}

TEST_F(Loopback, AVolumeSetBeforeAnythingPlayedHoldsForTheFirstSound) {
    // Until a clip or player needs OpenAL the mix is silence made without it; the volume set
    // meanwhile must reach it when it comes.
    audio.SetMasterVolume(0.5f);
    const auto quiet = Render(Block);
    EXPECT_EQ(quiet.size(), static_cast<size_t>(Block) * 2);
    EXPECT_TRUE(AudioTest::Silent(quiet));

    auto player = audio.CreatePlayer();
    player->SetClip(CounterClip(Rate));
    player->Play();
    const auto out = Render(Block);
    for (int i = 0; i < Block; ++i) {
        ASSERT_NEAR(out[2 * i], 0.5f * CounterAt(i), 1e-6f) << "frame " << i;
    }
}

TEST_F(Loopback, VolumeScalesAndMuteSilencesButKeepsTheVolume) {
    auto player = audio.CreatePlayer();
    player->SetClip(CounterClip(Rate));
    player->SetVolume(0.5f);
    player->Play();
    auto out = Render(Block);
    EXPECT_FLOAT_EQ(out[0], 0.5f * CounterAt(0));

    player->SetMute(true);
    Render(Block);
    EXPECT_TRUE(AudioTest::Silent(Render(Block)));
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_FLOAT_EQ(player->Volume(), 0.5f);

    player->SetMute(false);
    Render(Block);
    const int64_t at = player->TimeSamples();
    EXPECT_FLOAT_EQ(Render(Block)[0], 0.5f * CounterAt(at));
}

TEST_F(Loopback, SettingThePositionSkips) {
    auto player = audio.CreatePlayer();
    player->SetClip(CounterClip(Rate));

    // Set while stopped: the next play starts there, at full level from the first sample.
    player->SetTime(0.25f);
    EXPECT_FLOAT_EQ(player->Time(), 0.25f);
    player->Play();
    auto out = Render(Block);
    EXPECT_FLOAT_EQ(out[0], CounterAt(12000));
    EXPECT_FLOAT_EQ(out[2 * 10], CounterAt(12010));

    // Set while playing: the next block continues from there.
    player->SetTimeSamples(30123);
    EXPECT_EQ(player->TimeSamples(), 30123);
    out = Render(Block);
    EXPECT_FLOAT_EQ(out[0], CounterAt(30123));
    EXPECT_NEAR(player->Time(), (30123.0 + Block) / Rate, 1e-5);

    // Positions past the end are held to the last sample rather than refused.
    player->SetTime(5.0f);
    EXPECT_EQ(player->TimeSamples(), Rate - 1);
}

TEST_F(Loopback, PauseHoldsThePositionAndResumeGoesOn) {
    auto player = audio.CreatePlayer();
    player->SetClip(CounterClip(Rate));
    player->Play();
    Render(Block);
    player->Pause();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_TRUE(player->IsPaused());
    // The silent block rendered during the pause must not move the position, and a paused player
    // is left out of PlayingCount().
    EXPECT_TRUE(AudioTest::Silent(Render(Block)));
    EXPECT_EQ(player->TimeSamples(), Block);
    EXPECT_EQ(audio.PlayingCount(), 0);

    player->UnPause();
    EXPECT_FLOAT_EQ(Render(Block)[0], CounterAt(Block));

    // Play() after Pause() resumes as well; on a playing player it restarts.
    player->Pause();
    player->Play();
    // Two blocks have been heard so far, so playback goes on at frame 1600. The Play() after this
    // finds the player running and goes back to frame 0.
    EXPECT_FLOAT_EQ(Render(Block)[0], CounterAt(2 * Block));
    player->Play();
    EXPECT_FLOAT_EQ(Render(Block)[0], CounterAt(0));
}

TEST_F(Loopback, DestroyingAPlayerStopsItAtOnce) {
    auto player = audio.CreatePlayer();
    player->SetClip(CounterClip(Rate));
    // A looping clip has no end of its own, so the count can only drop because the player was
    // destroyed. It has to drop without another render.
    player->SetLoop(true);
    player->Play();
    Render(Block);
    EXPECT_EQ(audio.PlayingCount(), 1);
    player.reset();
    EXPECT_EQ(audio.PlayingCount(), 0);
    EXPECT_TRUE(AudioTest::Silent(Render(Block)));
}

TEST_F(Loopback, ChangingTheClipStopsAndPlaysTheNewOne) {
    auto player = audio.CreatePlayer();
    player->SetClip(CounterClip(Rate));
    player->Play();
    Render(Block);
    // The old clip holds only positive values, so a negative sample can come only from the new
    // one.
    player->SetClip(MonoClip(std::vector<float>(Rate, -0.25f)));
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->TimeSamples(), 0);
    player->Play();
    EXPECT_FLOAT_EQ(Render(Block)[0], -0.25f);
}

TEST_F(Loopback, AClipWrittenAfterItWasPlayedPlaysItsNewSamples) {
    // The microphone fills clips in place; the next Play() hears what is there now.
    auto clip = AudioClip::CreateSilent("Microphone", Rate, 1, Rate);
    auto player = audio.CreatePlayer();
    player->SetClip(clip);
    player->Play();
    EXPECT_TRUE(AudioTest::Silent(Render(Block)));
    const std::vector<float> voice(Block, 0.375f);
    // Writes into the clip the player already holds, without another SetClip(). Only the first 800
    // of its 48000 frames change, and the block rendered below covers just those.
    clip->SetData(voice, 0);
    player->Stop();
    player->Play();
    const auto out = Render(Block);
    EXPECT_FLOAT_EQ(out[0], 0.375f);
    EXPECT_FLOAT_EQ(out[2 * (Block - 1)], 0.375f);
}

TEST_F(Loopback, RenderIsDeterministic) {
    // Each run builds its own system, so no mixer state passes from one to the other. The 44.1 kHz
    // clip and the uneven pitch make resampling part of what must repeat.
    auto run = [](float pitch) {
        AudioSystem system(AudioSettings::Loopback(Rate));
        auto player = system.CreatePlayer();
        player->SetClip(MonoClip(AudioTest::Sine(440.0, 44100, 44100), 44100));
        player->SetPitch(pitch);
        player->Play();
        std::vector<float> all;
        for (int frame = 0; frame < 20; ++frame) {
            const auto out = system.RenderForFrame(frame, 60);
            all.insert(all.end(), out.begin(), out.end());
        }
        return all;
    };
    // Compares the floats exactly, with no tolerance, so a difference in a single sample fails.
    EXPECT_EQ(run(1.07f), run(1.07f));
}

TEST_F(Loopback, APlayerThatOutlivesItsSystemIsSilentAndHarmless) {
    // Declared outside the block so that it outlives the system that created it; the calls after
    // the block have to cope without that system.
    std::unique_ptr<AudioPlayer> player;
    {
        AudioSystem other(AudioSettings::Loopback(Rate));
        player = other.CreatePlayer();
        player->SetClip(CounterClip(Rate));
        player->Play();
    }
    player->Play();
    player->SetTime(0.5f);
    EXPECT_FALSE(player->IsPlaying());
    // This fixture's own system still works.
    auto mine = audio.CreatePlayer();
    mine->SetClip(CounterClip(Rate));
    mine->Play();
    EXPECT_FLOAT_EQ(Render(Block)[0], CounterAt(0));
}

TEST_F(Loopback, RecordsTheMixAs16BitWav) {
    AudioTest::TempDir dir;
    // Recording starts before the first render, so frame 0 of the file is frame 0 of the collected
    // samples.
    ASSERT_TRUE(audio.StartRecording(dir / "mix.wav"));
    auto player = audio.CreatePlayer();
    player->SetClip(CounterClip(Rate));
    player->Play();
    std::vector<float> rendered;
    for (int frame = 0; frame < 6; ++frame) {
        const auto out = audio.RenderForFrame(frame, 60);
        rendered.insert(rendered.end(), out.begin(), out.end());
    }
    // Has to come before the file is opened for reading, so that all the samples and the final
    // header are in it.
    audio.StopRecording();

    SF_INFO info{};
    SNDFILE* file = sf_open((dir / "mix.wav").c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.samplerate, Rate);
    ASSERT_EQ(info.frames, 6 * Block);
    std::vector<float> read(rendered.size());
    sf_readf_float(file, read.data(), info.frames);
    sf_close(file);
    for (size_t i = 0; i < read.size(); ++i) {
        // Allows one step of 16-bit audio, since the file holds rounded values and the rendered
        // ones are floats.
        ASSERT_NEAR(read[i], rendered[i], 1.0 / 32768) << i;
    }
}

TEST(SamplesForFrame, AddsUpToTheRateWithoutDrift) {
    struct Case {
        int rate, fps;
    };
    // 48000 / 144 is 333.33, so frames have to vary between 333 and 334 samples for 1440 frames to
    // total 480000. The other pairs divide evenly into 800, 735 and 735.
    for (const Case c : {Case{48000, 60}, Case{44100, 60}, Case{48000, 144}, Case{22050, 30}}) {
        int64_t total = 0;
        int smallest = INT32_MAX, largest = 0;
        for (int64_t frame = 0; frame < 10 * c.fps; ++frame) {
            const int n = AudioSystem::SamplesForFrame(c.rate, frame, c.fps);
            total += n;
            smallest = std::min(smallest, n);
            largest = std::max(largest, n);
        }
        EXPECT_EQ(total, 10 * c.rate) << c.rate << "/" << c.fps;
        EXPECT_LE(largest - smallest, 1) << c.rate << "/" << c.fps;
    }
    // This frame starts near sample 98.8 billion, far past the range of 32 bits, and its size must
    // still be right.
    EXPECT_EQ(AudioSystem::SamplesForFrame(48000, 123456789, 60), 800);
}

TEST(DeviceOutput, WithoutASoundCardGoesOnSilentlyWithOneWarning) {
    // OpenAL's null backend knows only its own device, so asking for another one fails as a
    // machine without a card does, with no sound server probed.
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    // Created before the system so that it also catches what the constructor logs.
    AudioTest::LogCapture log;
    AudioSettings settings;
    settings.deviceName = "no such device";
    AudioSystem audio(settings);
    ASSERT_FALSE(audio.HasDevice());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "no sound device"), 1);

    // Players still run on real time: a 30 ms clip plays and then ends.
    auto player = audio.CreatePlayer();
    player->SetClip(MonoClip(std::vector<float>(1440, 0.5f)));
    player->Play();
    audio.Update();
    EXPECT_TRUE(player->IsPlaying());
    // Waits up to 100 × 10 ms, about a second, for a 30 ms clip. The bound keeps a player that
    // never ends from hanging the test.
    for (int i = 0; i < 100 && player->IsPlaying(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        audio.Update();
    }
    EXPECT_FALSE(player->IsPlaying());
    // Counted again to show that the updates did not repeat the warning.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

}  // namespace
