/*
 * Plays effect sequences built from inline JSON and checks their timing, their clean-up and how
 * they handle bad input. One test replays a sequence midway and expects scale, colour and children
 * to return to their resting state. Another writes a small sound file, loads it as a clip and
 * records what reaches a fake sound service. Playback is advanced by frames of 1/60 s, and what a
 * Play call does can depend on assets having arrived in earlier frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/ServiceLocator.h"
#include "engine/audio/AudioAssets.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "tests/ui_framework/UiFrameworkFixture.h"
#include "ui/EffectSequencePlayer.h"

namespace Velvik::Core::Services::UI::Testing {
namespace {

class EffectSequencePlayerTest : public UiFrameworkFixture {};

TEST_F(EffectSequencePlayerTest, PlaysOnRealTimeAndAReplayNeverDriftsFromRest) {
    Engine::TemplateAsset asset{
        "uitest/Effects.json",
        {{"name", "Badge"},
         {"components",
          {{{"type", "RectTransform"}},
           {{"type", "Image"}, {"color", "#336699"}},
           {{"type", "EffectSequencePlayer"},
            {"effects",
             {{{"kind", "punch"}, {"duration", 0.3}, {"punch", {0.5, 0.5, 0}}},
              {{"kind", "flash"}, {"delay", 0.1}, {"duration", 0.2}, {"color", "#FFFFFF"}},
              {{"kind", "particles"}, {"delay", 0.05}, {"duration", 0.3}, {"count", 5}}}}}}}}};
    Engine::GameObject* badge = Engine::Prefab::Instantiate(asset, nullptr);
    auto* player = badge->GetComponent<EffectSequencePlayer>();
    auto* image = badge->GetComponent<Engine::Image>();
    // Copied before anything plays, as the reference for the colour after the replay.
    const Engine::Color rest = image->GetColor();
    // The particles end last, at 0.05 + 0.3 = 0.35 s; the punch and the flash both end at 0.3 s.
    EXPECT_FLOAT_EQ(player->TotalDuration(), 0.35f);

    // With scaled time frozen, progress can only come from real time. The scale is global, so it
    // is put back to 1 further down.
    Engine::Time::SetTimeScale(0);
    player->Play();
    // The largest deviation is kept, because a single sample could catch the scale near 1 in the
    // middle of the punch.
    float swing = 0;
    for (int i = 0; i < 9; ++i) {  // 0.15 s: punching, flashing, particles out
        Frames(1);
        swing = std::max(swing, std::fabs(badge->GetTransform().LocalScale().x - 1));
    }
    EXPECT_GT(swing, 0.1f);
    EXPECT_GT(image->GetColor().r, rest.r + 0.1f) << "on its way to white";
    EXPECT_EQ(badge->ChildCount(), 5u);

    // The badge is off its rest scale and colour at this moment; a replay that took these as its
    // new rest would end in the wrong place.
    player->Play();  // again, half way through
    Frames(1);
    // Ten children would mean that the interrupted burst had stayed.
    EXPECT_EQ(badge->ChildCount(), 5u) << "the first burst made way for the second";
    // 24 frames since the replay, 0.4 s, which is past the total of 0.35 s.
    Frames(23);
    Engine::Time::SetTimeScale(1);
    EXPECT_FLOAT_EQ(badge->GetTransform().LocalScale().x, 1.0f);
    EXPECT_NEAR(image->GetColor().r, rest.r, 1e-5f);
    EXPECT_NEAR(image->GetColor().b, rest.b, 1e-5f);
    EXPECT_EQ(badge->ChildCount(), 0u) << "particles go when they have flown";
}

TEST_F(EffectSequencePlayerTest, ASoundPlaysItsLoadedClipThroughTheSoundService) {
    // A tenth of a second of 8 kHz 16-bit mono silence.
    const int samples = 800;
    std::string wav = "RIFF";
    // Appends the lowest byte first, as RIFF requires: 1636, or 0x0664, becomes 64 06 00 00.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            wav.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&](uint16_t v) {
        wav.push_back(static_cast<char>(v & 0xFF));
        wav.push_back(static_cast<char>(v >> 8));
    };
    // The RIFF size leaves out the first eight bytes: the file has 44 + 1600 = 1644 bytes, so 1636
    // is stored.
    u32(36 + samples * 2);
    wav += "WAVEfmt ";
    // In order: format chunk size, PCM, one channel, sample rate, bytes per second (8000 * 2),
    // bytes per sample frame, bits per sample. The comma operator keeps the writes in this
    // sequence.
    u32(16), u16(1), u16(1), u32(8000), u32(16000), u16(2), u16(16);
    wav += "data";
    u32(samples * 2);
    wav.append(samples * 2, '\0');
    std::filesystem::create_directories(Root() / "uitest");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // template asks for it.
    std::ofstream(Root() / "uitest/click.wav", std::ios::binary) << wav;
    Engine::RegisterAudioAssets();

    MakeService(ProjectConstants::UIScreenType::Main, true);
    Engine::GameObject* holder = Engine::GameObject::Create("Sounds");
    auto* sounds = holder->AddComponent<FakeSounds>();
    // The player's sounds now end up in the fake, whose list the checks below read.
    ServiceLocator::Default()->BindService<ISoundService>(sounds);
    Engine::TemplateAsset asset{
        "uitest/SoundEffect.json",
        {{"name", "Pop"},
         {"components",
          {{{"type", "RectTransform"}},
           {{"type", "EffectSequencePlayer"},
            {"effects",
             {{{"kind", "sound"}, {"clip", "uitest/click.wav"}},
              {{"kind", "sound"}, {"clip", "uitest/click.wav"}, {"delay", 0.1}}}}}}}}};
    auto* player =
        Engine::Prefab::Instantiate(asset, nullptr)->GetComponent<EffectSequencePlayer>();
    player->Play();
    EXPECT_TRUE(sounds->played.empty()) << "the clip has not arrived yet: skipped";
    Frames(2);
    // The replay also drops the first run's pending sound. Otherwise that one would fire within
    // the seven frames below and make three entries instead of two.
    player->Play();
    EXPECT_EQ(sounds->played, std::vector<std::string>{"clip"});
    // Seven frames are about 0.117 s, just past the second sound's delay of 0.1 s.
    Frames(7);
    EXPECT_EQ(sounds->played, (std::vector<std::string>{"clip", "clip"})) << "the delayed one";
}

TEST_F(EffectSequencePlayerTest, AnUnknownKindIsReported) {
    Engine::TemplateAsset asset{
        "uitest/BadEffect.json",
        {{"name", "Bad"},
         {"components",
          {{{"type", "RectTransform"}},
           {{"type", "EffectSequencePlayer"}, {"effects", {{{"kind", "explode"}}}}}}}}};
    Engine::GameObject* bad = Engine::Prefab::Instantiate(asset, nullptr);
    EXPECT_TRUE(world->Logged("Effect sequence: unknown effect kind \"explode\""));
    // The problem is logged on loading; playing afterwards must still run through without a crash,
    // which is all these last steps test.
    bad->GetComponent<EffectSequencePlayer>()->Play();
    Frames(2);
}

}  // namespace
}  // namespace Velvik::Core::Services::UI::Testing
