// The play control's touch model: tap, hold, release and restart, measured in frames of the
// 60 fps test clock against a 0.5 s clip.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "catalogue/ModelIcon.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Easing.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "tests/soundscreen/SoundScreenFixture.h"

namespace Gigglewick::Testing {
namespace {

using SoundControllIconTest = SoundScreenFixture;

TEST_F(SoundControllIconTest, ATapPlaysTheSoundOnceToItsEndAndTheControlSettlesBack) {
    Open();
    Press();
    ASSERT_NE(Player(), nullptr);
    EXPECT_TRUE(Player()->Loop()) << "the player repeats by itself; the control ends it";
    const int frames = FramesOfRepetition();
    Frames(2);
    Release();
    // Released during the first repetition: it plays on to its end, and not a frame longer.
    Frames(frames - 4);
    ASSERT_NE(Player(), nullptr);
    Frames(1);
    EXPECT_EQ(Player(), nullptr);
    EXPECT_EQ(spawned, 1);
    const float scale = control->Config()->soundButtonScale;
    // The threshold is halfway between the resting size 1 and the full size: with a scale of 1.2
    // it would be 1.1.
    EXPECT_GT(ControlScale().x, 1.0f + (scale - 1.0f) * 0.5f) << "still grown when it stops";
    Seconds(0.3);
    EXPECT_NEAR(ControlScale().x, 1.0f, 1e-3f) << "back to 1 with the OutBack bounce";
    EXPECT_NEAR(EqualizerAlpha(), 0.0f, 1e-3f) << "the rings fade out";
}

TEST_F(SoundControllIconTest, HoldingRepeatsWithANewPitchEachTimeAndAReleaseStopsAtOnce) {
    Open();
    const float spread = control->Config()->pitchRandomSize;
    const float scale = control->Config()->soundButtonScale;
    Press();
    Engine::AudioSource* player = Player();
    ASSERT_NE(player, nullptr);
    std::vector<float> pitches{player->Pitch()};
    // Through the first two repetitions and a few frames into the third.
    while (pitches.size() < 3) {
        // A change of pitch is the sign that a new repetition has begun. The loop ends at the
        // second change, with the starting pitch and two new ones collected.
        const float before = Player()->Pitch();
        Frames(1);
        // Comparing the pointer separates looping from restarting: the pitch has to change on the
        // same player, not on a newly spawned one.
        ASSERT_EQ(Player(), player) << "the player is never restarted while held";
        if (Player()->Pitch() != before) {
            pitches.push_back(Player()->Pitch());
        }
    }
    Frames(3);
    EXPECT_LT(ControlScale().x, scale - 0.05f) << "each repetition start bounces the control";
    EXPECT_FALSE(control->FirstLoop());
    // Starts at 1, so the pitch the player began with is not held to this range.
    for (size_t i = 1; i < pitches.size(); ++i) {
        EXPECT_GE(pitches[i], 1.0f - spread - 1e-6f);
        EXPECT_LE(pitches[i], 1.0f + spread + 1e-6f);
    }
    // The set drops equal values, so a size of 3 means that no two of the pitches are the same.
    EXPECT_EQ(std::set<float>(pitches.begin(), pitches.end()).size(), 3u) << "pitches vary";
    EXPECT_EQ(spawned, 1);

    // Taken before the release, because the raw pointer may not be used once the player is
    // destroyed, while the handle then turns false.
    Engine::Handle<Engine::AudioSource> handle(player);
    Release();
    EXPECT_EQ(Player(), nullptr);
    EXPECT_FALSE(handle) << "stopped and destroyed in the frame of the release";
}

TEST_F(SoundControllIconTest, HoldingPastTheFirstRepetitionThenReleasingStopsAtOnce) {
    Open();
    Press();
    const int frames = FramesOfRepetition();
    // Five frames into the second repetition. A release during the first would let the clip play
    // on; from here it has to cut.
    Frames(frames + 5);
    ASSERT_NE(Player(), nullptr) << "held: the second repetition plays";
    Release();
    EXPECT_EQ(Player(), nullptr);
}

TEST_F(SoundControllIconTest, APressDuringPlaybackRestartsWithABounceAndKeepsTheRings) {
    Open();
    Press();
    Release();
    Frames(12);
    // Watches the first player across the restart, so that the last line can tell that it was
    // destroyed and not merely replaced.
    Engine::Handle<Engine::AudioSource> first(Player());
    ASSERT_TRUE(first);
    const float scale = control->Config()->soundButtonScale;
    ASSERT_NEAR(ControlScale().x, scale, 0.02f);

    Press();
    EXPECT_EQ(spawned, 2) << "SoundSpawned once per start";
    ASSERT_NE(Player(), nullptr);
    EXPECT_NE(Player(), first.Get()) << "a new player from the beginning";
    EXPECT_TRUE(control->FirstLoop());
    // Bounce of min(clip, 0.4) s: down to scale - 0.1 over a quarter, back over the rest.
    Frames(static_cast<int>(std::ceil(0.4 * 0.25 * 60)) - 1);
    // The clip lasts 0.5 s, so the bounce takes 0.4 s and its lowest point comes after 0.1 s,
    // about 6 frames.
    EXPECT_NEAR(ControlScale().x, scale - 0.1f, 0.02f);
    EXPECT_NEAR(EqualizerAlpha(), 1.0f, 1e-6f) << "the restart kills the fade-out";
    // The way back takes the other 0.3 s, about 18 frames, and two more let it arrive.
    Frames(static_cast<int>(std::ceil(0.4 * 0.75 * 60)) + 2);
    EXPECT_NEAR(ControlScale().x, scale, 0.01f);
    Frames(1);
    EXPECT_FALSE(first);
}

TEST_F(SoundControllIconTest, RingsRunThroughTheGradientAndGoAQuarterSecondAfterFullSize) {
    Open();
    const SoundControllConfig& config = *control->Config();
    std::vector<Engine::Image*> rings = control->EqualizerImages();
    ASSERT_FALSE(rings.empty()) << "rings are made also while nothing plays";
    // Held as a handle because the ring outlives its place in EqualizerImages and is destroyed
    // later in the test.
    Engine::Handle<Engine::Image> ring(rings.front());
    EXPECT_EQ(ring->GetGameObject().Name(), "Equalizer Ring");
    EXPECT_FALSE(ring->RaycastTarget());
    // The first ring was made in the frame the screen opened, one frame ago.
    const int life = static_cast<int>(std::lround(config.equalizerLifetime * 60));
    // One frame less than half, since the ring is already one frame old. A lifetime of 2 s would
    // make 120 frames, so 59 more bring it to the middle.
    Frames(life / 2 - 1);
    // The colour runs on the library's default ease, the size linearly.
    const Engine::Color mid =
        config.equalizerColors.Evaluate(Engine::Easing::Evaluate(Engine::Easing::Default, 0.5f));
    EXPECT_NEAR(ring->GetColor().a, mid.a, 0.05f);
    // Size grows from 100 to the target, so halfway is their mean: 200 for a target of 300.
    EXPECT_NEAR(ring->GetRectTransform().SizeDelta().x,
                100 + (config.equalizerTargetSize - 100) * 0.5f,
                config.equalizerTargetSize * 0.02f);
    // Not simply another life / 2: an odd count would lose a frame. With the frames already run,
    // the ring is now exactly `life` frames old.
    Frames(life - life / 2);
    ASSERT_TRUE(ring);
    EXPECT_NEAR(ring->GetRectTransform().SizeDelta().x, config.equalizerTargetSize, 1e-3f);
    EXPECT_NEAR(ring->GetColor().a, config.equalizerColors.Evaluate(1).a, 1e-3f);
    const auto live = control->EqualizerImages();
    EXPECT_EQ(std::count(live.begin(), live.end(), ring.Get()), 0) << "no longer pulsed";
    // A quarter second is 15 frames, so the ring must survive 14 and be gone after 16, which
    // leaves a frame of play on either side.
    Frames(14);
    EXPECT_TRUE(ring);
    Frames(2);
    EXPECT_FALSE(ring);
}

TEST_F(SoundControllIconTest, GrownRingsPulseWithTheWaveformAndYoungOnesHardly) {
    Open();
    // Nothing plays yet, so the first ring gets to nine tenths of its life before the sound starts
    // to pulse it.
    Seconds(control->Config()->equalizerLifetime * 0.9);
    Press();
    float grownSwing = 0, youngSwing = 0;
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        // Fetched again in each frame, because rings are added and leave the list while the test
        // runs. The front one is the oldest, the back one the youngest.
        auto rings = control->EqualizerImages();
        ASSERT_GE(rings.size(), 2u);
        // Keeps the largest departure from scale 1 over the 20 frames; a single frame could fall
        // on a quiet spot of the waveform.
        grownSwing =
            std::max(grownSwing, std::abs(rings.front()->GetTransform().LocalScale().x - 1));
        youngSwing =
            std::max(youngSwing, std::abs(rings.back()->GetTransform().LocalScale().x - 1));
    }
    EXPECT_GT(grownSwing, 0.05f);
    EXPECT_LE(grownSwing, 0.25f + 1e-4f);
    EXPECT_LT(youngSwing, grownSwing * 0.5f);
}

TEST_F(SoundControllIconTest, ShowsItsOwnModelIconAndFallsBackToTheFlatPicture) {
    sound->modelIcon = {"models/WhoopeeCushion.json"};
    Open();
    ModelIcon* icon = control->IconInstance();
    ASSERT_NE(icon, nullptr);
    // Lets the end of the test see whether the icon's object is gone; `icon` itself may not be
    // touched after the screen is destroyed.
    Engine::Handle<Engine::GameObject> iconObject(&icon->GetGameObject());
    Frames(2);
    auto* picture = control->GetGameObject().Find("ModelPicture")->GetComponent<Engine::RawImage>();
    ASSERT_TRUE(icon->CurrentTexture());
    const Engine::Vector2 size = control->GetComponent<Engine::RectTransform>()->Size();
    EXPECT_EQ(icon->CurrentTexture()->width, static_cast<int>(size.x)) << "at its size on screen";
    EXPECT_TRUE(picture->GetGameObject().ActiveSelf());
    // The flat picture is hidden through its alpha, so its component is still there to be shown
    // when a sound has no model.
    EXPECT_EQ(control->GetComponent<Engine::Image>()->GetColor().a, 0) << "the flat one is hidden";
    // Only the screen is destroyed by name. The icon has to follow from that, or each visit to the
    // screen would leave one behind.
    Engine::Destroy(&screen->GetGameObject());
    Frames(1);
    EXPECT_FALSE(iconObject) << "the control's icon goes with it";
}

TEST_F(SoundControllIconTest, WithoutAModelTheFlatPictureIsShown) {
    sound->modelIcon = {};
    Open();
    EXPECT_EQ(control->IconInstance(), nullptr);
    EXPECT_EQ(control->GetComponent<Engine::Image>()->SpriteKey(),
              "sprites/icons/WhoopeeCushion.png");
    // The object for the model picture still exists without a model, so it is looked up and must
    // be inactive, not absent.
    EXPECT_FALSE(control->GetGameObject().Find("ModelPicture")->ActiveSelf());
}

}  // namespace
}  // namespace Gigglewick::Testing
