/*
 * Tests one row-game card: when its sound counts as loaded, how it plays and stops, how its
 * flashes colour the gradient, and that its icon goes when it is destroyed. SetUp makes a canvas
 * root and takes the catalogue's first category; each test then calls Build to put a card under
 * that root. Clips arrive over later frames, so the tests that expect sound first step frames
 * until SoundsLoaded holds. The world, the audio and the log come from GamesFixture.
 */
#include "catalogue/ModelIcon.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ConfigAsset.h"
#include "engine/core/Prefab.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "games/RowGameCard.h"
#include "tests/games/GamesFixture.h"

namespace Gigglewick::Testing {
namespace {

/// One row-game card built on its own, outside any game, on a catalogue category.
class GameCard3DTest : public GamesFixture {
protected:
    void SetUp() override {
        GamesFixture::SetUp();
        catalogue = Engine::ConfigAsset::Load<SoundsHolder>("catalogues/MainSounds.json");
        ASSERT_TRUE(catalogue);
        category = catalogue->SoundCategories().front();
        root = Engine::GameObject::Create("CardRoot");
        root->AddComponent<Engine::RectTransform>();
        root->AddComponent<Engine::Canvas>();
    }
    RowGameCard* Build() {
        Engine::GameObject* object =
            Engine::Prefab::Instantiate("templates/widgets/RowGameCard.json", root);
        RowGameCard* card = object->GetComponent<RowGameCard>();
        // Subscribed before Build, because with a clip already loaded the event is raised inside
        // Build, and a later handler would miss it.
        card->EventSoundsLoaded.Add([this] { ++loadedEvents; });
        return card->Build(category, nullptr);
    }
    // Finds the playing source by the clip it shares with the card's chosen sound. Returns null
    // when none plays; a second match fails the test, and the later one is returned.
    Engine::AudioSource* Source(RowGameCard* card) const {
        Engine::AudioSource* found = nullptr;
        for (auto* s : world->runtime().FindComponents<Engine::AudioSource>()) {
            if (s->IsPlaying() && s->Clip() == card->ChosenSound()->Clip()) {
                EXPECT_EQ(found, nullptr) << "two sources play the card's sound";
                found = s;
            }
        }
        return found;
    }
    Engine::Color Gradient(RowGameCard* card) const {
        return card->GetGameObject().Find("Gradient")->GetComponent<Engine::Image>()->GetColor();
    }

    std::shared_ptr<SoundsHolder> catalogue;
    std::shared_ptr<SoundsHolder::SoundCategory> category;
    Engine::GameObject* root = nullptr;
    int loadedEvents = 0;
};

TEST_F(GameCard3DTest, TheClipArrivesInALaterFrameAndThenCounts) {
    RowGameCard* card = Build();
    EXPECT_FALSE(card->SoundsLoaded());
    EXPECT_EQ(loadedEvents, 0);
    ASSERT_TRUE(FramesUntil([&] { return card->SoundsLoaded(); }, 1));
    EXPECT_EQ(loadedEvents, 1);
}

TEST_F(GameCard3DTest, AClipAlreadyThereCountsAtOnceAndAgainWhenTheNewLoadCompletes) {
    // Loads the whole category, so whichever sound the card chooses already has its clip.
    category->LoadSounds();
    ASSERT_TRUE(FramesUntil(
        [&] {
            for (const auto& s : *category->Sounds()) {
                if (!s->Clip()) {
                    return false;
                }
            }
            return true;
        },
        1));
    RowGameCard* card = Build();
    EXPECT_TRUE(card->SoundsLoaded());
    EXPECT_EQ(loadedEvents, 1);
    Frames(2);
    EXPECT_EQ(loadedEvents, 2);
}

TEST_F(GameCard3DTest, PlayingAgainStopsTheFirstSourceSoNeverTwoPlay) {
    RowGameCard* card = Build();
    ASSERT_TRUE(FramesUntil([&] { return card->SoundsLoaded(); }, 1));
    card->PlaySound();
    Frames(1);
    // A handle turns false once its object is destroyed, so it can still be tested below, where a
    // raw pointer would dangle. The second PlaySound stops this source at once, but the object
    // goes only as frames run.
    Engine::Handle<Engine::AudioSource> first(Source(card));
    ASSERT_TRUE(first);
    card->PlaySound();
    EXPECT_FALSE(first->IsPlaying());
    Frames(1);
    EXPECT_FALSE(first);
    EXPECT_NE(Source(card), nullptr);
}

TEST_F(GameCard3DTest, StopAfterTheClipEndedLeavesTheIconAlone) {
    RowGameCard* card = Build();
    ASSERT_TRUE(FramesUntil([&] { return card->SoundsLoaded(); }, 1));
    card->PlaySound();
    ASSERT_TRUE(card->IsPlaying());
    Seconds(card->ChosenSound()->Clip()->Length() + 0.1);
    EXPECT_FALSE(card->IsPlaying());
    // The ended source is gone: stopping touches nothing and logs nothing.
    const int before = LogCount("");
    card->StopSound();
    EXPECT_EQ(LogCount(""), before);
}

TEST_F(GameCard3DTest, PlayingWithoutAClipOnlyWarns) {
    RowGameCard* card = Build();
    ASSERT_FALSE(card->SoundsLoaded());
    card->PlaySound();
    EXPECT_EQ(LogCount("Clip was not loaded"), 1);
    EXPECT_FALSE(card->IsPlaying());
}

TEST_F(GameCard3DTest, ASuccessFlashDuringAFailFlashStartsAgainFromClearSuccess) {
    RowGameCard* card = Build();
    // Red 0x3E is 62 / 255, about 0.24, so a red above 0.9 below can only come from the fail
    // flash.
    const Engine::Color success = Engine::Color{0x3E / 255.0f, 0xE0 / 255.0f, 0x7A / 255.0f, 1};
    card->FailAnimation();
    Seconds(0.25);  // into the fail flash's second half
    EXPECT_GT(Gradient(card).r, 0.9f);
    card->SuccessAnimation();
    // Read with no frame in between, so the call itself must set the success colour at alpha 0.
    Engine::Color now = Gradient(card);
    EXPECT_NEAR(now.r, success.r, 1e-3);
    EXPECT_NEAR(now.g, success.g, 1e-3);
    EXPECT_FLOAT_EQ(now.a, 0);
    Seconds(0.2);
    EXPECT_NEAR(Gradient(card).a, 1, 0.02);
    EXPECT_NEAR(Gradient(card).g, success.g, 1e-3);
    Seconds(0.25);
    EXPECT_NEAR(Gradient(card).a, 0, 1e-3);
}

TEST_F(GameCard3DTest, TheCardTakesItsModelIconWithIt) {
    RowGameCard* card = Build();
    Engine::Handle<ModelIcon> icon(card->IconInstance());
    ASSERT_TRUE(icon);
    // Only the root is destroyed here; the icon has to follow through the card under it.
    Engine::Destroy(root);
    Frames(2);
    EXPECT_FALSE(icon);
}

}  // namespace
}  // namespace Gigglewick::Testing
