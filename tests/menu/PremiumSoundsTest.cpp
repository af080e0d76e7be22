/*
 * Exercises the locked premium packs of the sounds menu: what a locked section previews, how a
 * rewarded video unlocks it, and how the offer popup passes an unlock on to the menu behind it.
 * Section builds a standalone list from a generated pack, while the offer tests use the packs of
 * the real menu. A test registers a FakeRewardedVideo before it presses a button, and the fake
 * answers within that press, so results are checked without stepping frames. Unlocks land in the
 * saved data, which Unlocked exposes and which survives Restart.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/CategoryButton.h"
#include "catalogue/PremiumSoundsList.h"
#include "catalogue/PremiumSoundsPopup.h"
#include "catalogue/SoundsHolder.h"
#include "catalogue/SoundsMenuScreen.h"
#include "core/DataService.h"
#include "engine/core/ConfigAsset.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "localization/SystemLanguageProvider.h"
#include "tests/menu/FakeRewardedVideo.h"
#include "tests/menu/MenuFixture.h"
#include "tests/menu/MenuTestContent.h"
#include "ui/UIPopup.h"
#include "ui/UIService.h"

namespace Gigglewick::Testing {
namespace {

using ProjectConstants::UIPopupType;
using Velvik::Core::Services::UI::PopupOpenProperties;

nlohmann::json Pack(int categories) {
    // Starts as an explicit array, so that zero categories are written as [] and not as null.
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < categories; ++i) {
        list.push_back({{"key", "Party Horns"},
                        {"type", 0},
                        {"modelIcon", "models/PartyHorn.json"},
                        {"soundKeys", {"Party Blower"}}});
    }
    return {{"_soundCategories", list}};
}

class PremiumSoundsTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        SkipLoading();
        Frames(3);
    }
    void TearDown() override {
        // The fakes are locals of the test bodies and are gone by now, so the pointer is cleared
        // before the base teardown runs.
        IRewardedVideoShower::SetInstance(nullptr);
        MenuFixture::TearDown();
    }

    /// A section built from the app's template for a test pack of `categories` entries.
    PremiumSoundsList* Section(const std::string& name, int categories) {
        MenuTestContent::Write("menutest/" + name + ".json", Pack(categories));
        // The file name without its folder and extension becomes the pack's name:
        // "menutest/FivePack.json" is later unlocked as "FivePack". Build takes the pack by
        // reference, so _packs keeps it alive as long as the fixture.
        _packs.push_back(Engine::ConfigAsset::Load<SoundsHolder>("menutest/" + name + ".json"));
        auto* copy = Engine::Prefab::Instantiate("templates/widgets/PremiumSoundsList.json",
                                                 Find("UIRoot/Screens"));
        return copy->GetComponent<PremiumSoundsList>()->Build(*_packs.back());
    }
    static std::vector<bool> Shown(PremiumSoundsList* list) {
        std::vector<bool> shown;
        for (CategoryButton* b : list->Buttons()) {
            shown.push_back(b->GetGameObject().ActiveSelf());
        }
        return shown;
    }
    // A locked section shows the black cover and the ad icon and has a clickable unlock button; an
    // unlocked one has none of these. The three must agree: a mismatch fails the test here, and
    // the cover decides the returned value.
    static bool Locked(PremiumSoundsList* list) {
        const bool black = list->GetGameObject().Find("Body/Black")->ActiveSelf();
        const bool icon = list->GetGameObject().Find("UnlockButton/AdIcon")->ActiveSelf();
        const bool interactable = list->GetGameObject()
                                      .Find("UnlockButton")
                                      ->GetComponent<Engine::Button>()
                                      ->Interactable();
        EXPECT_EQ(black, icon);
        EXPECT_EQ(black, interactable);
        return black;
    }
    // Raises the click event directly, with no pointer input and no look at Interactable.
    static void Press(Engine::GameObject* object) {
        object->GetComponent<Engine::Button>()->onClick.Raise();
    }
    SoundsMenuScreen* Menu() {
        return Ui().Screens().OpenedScreen()->GetGameObject().GetComponent<SoundsMenuScreen>();
    }
    // A reference into the live data, so call it again after an unlock or a restart instead of
    // keeping a copy.
    std::vector<std::string>& Unlocked() { return Data().Data().IternalData.UnlockedPremiums; }

    std::vector<std::shared_ptr<SoundsHolder>> _packs;
};

TEST_F(PremiumSoundsTest, ALockedPackOfFivePreviewsTwoAndAWatchedVideoShowsAll) {
    FakeRewardedVideo ads;
    IRewardedVideoShower::SetInstance(&ads);
    PremiumSoundsList* list = Section("FivePack", 5);
    // The preview is the first two entries, whatever the pack's size: two of five here, two of
    // four for PremiumParty below.
    EXPECT_EQ(Shown(list), (std::vector<bool>{true, true, false, false, false}));
    EXPECT_TRUE(Locked(list));

    Press(list->GetGameObject().Find("UnlockButton"));
    EXPECT_EQ(ads.shown, 1);
    EXPECT_EQ(Unlocked(), std::vector<std::string>{"FivePack"});
    EXPECT_EQ(Shown(list), std::vector<bool>(5, true));
    EXPECT_FALSE(Locked(list));
}

// The pack with one entry is the control: it shows that the empty list hides the section, not the
// way the test builds it.
TEST_F(PremiumSoundsTest, AnEmptyPackHidesItsSection) {
    EXPECT_FALSE(Section("EmptyPack", 0)->GetGameObject().ActiveSelf());
    EXPECT_TRUE(Section("OnePack", 1)->GetGameObject().ActiveSelf());
}

TEST_F(PremiumSoundsTest, AFailedVideoShowsAToastASkippedOneNothingAndBothStayLocked) {
    FakeRewardedVideo ads;
    IRewardedVideoShower::SetInstance(&ads);
    PremiumSoundsList* list = Section("FivePack", 5);
    // The skip goes first, so that the toast of the failure can't be mistaken for one of its own.
    ads.answer = FakeRewardedVideo::Answer::Skip;
    Press(list->GetGameObject().Find("UnlockButton"));
    EXPECT_EQ(Find("UIRoot/Toasts")->ChildCount(), 0u);
    ads.answer = FakeRewardedVideo::Answer::Failure;
    Press(list->GetGameObject().Find("UnlockButton"));
    EXPECT_EQ(Find("UIRoot/Toasts")->ChildCount(), 1u);
    // Checked once after both answers, since neither may leave anything in the saved data.
    EXPECT_TRUE(Unlocked().empty());
    EXPECT_TRUE(Locked(list));
}

// No fake is registered, so the press has to cope with a null video shower.
TEST_F(PremiumSoundsTest, WithoutAnAdControllerTheUnlockDoesNothing) {
    PremiumSoundsList* list = Section("FivePack", 5);
    Press(list->GetGameObject().Find("UnlockButton"));
    EXPECT_TRUE(Unlocked().empty());
    EXPECT_TRUE(Locked(list));
}

TEST_F(PremiumSoundsTest, AnUnlockInTheOfferRefreshesTheMenuAndPlaysTheConfetti) {
    SoundsMenuScreen* menu = Menu();
    // Relies on the app's own catalogue: two premium packs, the first being PremiumParty with four
    // entries.
    ASSERT_EQ(menu->PremiumLists().size(), 2u);
    PremiumSoundsList* party = menu->PremiumLists()[0];
    ASSERT_EQ(party->HolderName(), "PremiumParty");
    EXPECT_EQ(Shown(party), (std::vector<bool>{true, true, false, false}));
    Engine::GameObject* confetti = menu->GetGameObject().Find("Confetti");
    // Taken before the unlock, because only the growth in children shows that confetti was
    // emitted.
    const size_t particlesBefore = confetti->ChildCount();

    FakeRewardedVideo ads;
    IRewardedVideoShower::SetInstance(&ads);
    // The cast gives null for a popup of another class, which the assertion below catches before
    // the pointer is used.
    auto* popup = dynamic_cast<PremiumSoundsPopup*>(
        Ui().Popups().OpenPopup(std::make_shared<PremiumSoundsPopup::Args>("PremiumParty")));
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->PackName(), "PremiumParty");
    // The cancel button waits out its delay (2 s) before it shows.
    Engine::GameObject* cancel = popup->GetGameObject().Find("Panel/CancelButton");
    // The two steps straddle the delay: 1.9 s is still short of it and 2.1 s is past it.
    Seconds(1.9);
    EXPECT_FALSE(cancel->ActiveSelf());
    Seconds(0.2);
    EXPECT_TRUE(cancel->ActiveSelf());

    Press(popup->GetGameObject().Find("Panel/GetButton"));
    EXPECT_EQ(Unlocked(), std::vector<std::string>{"PremiumParty"});
    // The popup has only begun to close at this point, so its object still exists and can be
    // asked.
    EXPECT_TRUE(popup->IsClosing());
    // The menu's section heard it at once; the other pack stays locked.
    EXPECT_EQ(Shown(party), std::vector<bool>(4, true));
    EXPECT_FALSE(Locked(party));
    EXPECT_TRUE(Locked(menu->PremiumLists()[1]));
    EXPECT_GT(confetti->ChildCount(), particlesBefore);
    // Both sections raised their event: the menu ends scrolled to the last one built.
    auto* content =
        dynamic_cast<Engine::RectTransform*>(&party->GetGameObject().Parent()->GetTransform());
    auto* last = dynamic_cast<Engine::RectTransform*>(
        &menu->PremiumLists()[1]->GetGameObject().GetTransform());
    // The content moves opposite to the section's offset: a section at y = -600 is brought to the
    // top by content at y = 600.
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, -last->AnchoredPosition().y);

    // Saved: the next menu builds the pack unlocked.
    IRewardedVideoShower::SetInstance(nullptr);
    // Pointers such as `menu` and `party` belong to the run before the restart, so the checks
    // below ask Menu() again.
    Restart();
    SkipLoading();
    Frames(3);
    EXPECT_FALSE(Locked(Menu()->PremiumLists()[0]));
    EXPECT_TRUE(Locked(Menu()->PremiumLists()[1]));
}

// Covers the two ways the offer can go without an unlock: the video fails, or the popup is opened
// without the Args that name a pack.
TEST_F(PremiumSoundsTest, AFailedVideoInTheOfferKeepsItOpenAndPlainPropertiesCloseIt) {
    FakeRewardedVideo ads;
    ads.answer = FakeRewardedVideo::Answer::Failure;
    IRewardedVideoShower::SetInstance(&ads);
    auto* popup = dynamic_cast<PremiumSoundsPopup*>(
        Ui().Popups().OpenPopup(std::make_shared<PremiumSoundsPopup::Args>("PremiumParty")));
    ASSERT_TRUE(popup);
    Press(popup->GetGameObject().Find("Panel/GetButton"));
    EXPECT_FALSE(popup->IsClosing());
    EXPECT_EQ(Find("UIRoot/Toasts")->ChildCount(), 1u);
    EXPECT_TRUE(Unlocked().empty());

    // Same popup type but base properties, so there is no pack to offer. OpenPopup still returns
    // the popup, already closing.
    auto* plain = Ui().Popups().OpenPopup(
        std::make_shared<PopupOpenProperties>(UIPopupType::PremiumSoundsOffer));
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->IsClosing());
}

// The offer's button once drew its label's first letter against the video icon.
TEST_F(PremiumSoundsTest, TheOfferButtonLabelKeepsClearOfItsVideoIconInEveryLanguage) {
    for (const char* language :
         {"English", "Russian", "German", "Portuguese", "Japanese", "ChineseSimplified"}) {
        // Set before the restart, so that the new run builds its texts in this language. The
        // lambda keeps a pointer to a string literal, which stays valid after the loop has moved
        // on.
        DTools::SystemLanguageProvider::Set([language] { return std::string(language); });
        Restart();
        SkipLoading();
        Frames(3);
        auto* popup =
            Ui().Popups().OpenPopup(std::make_shared<PremiumSoundsPopup::Args>("PremiumParty"));
        ASSERT_TRUE(popup);
        Frames(2);
        // Of the four corners the checks use index 0 for the left edge and index 2 for the right
        // edge.
        auto corners = [&](const char* path) {
            std::array<Engine::Vector3, 4> c{};
            dynamic_cast<Engine::RectTransform*>(&popup->GetGameObject().Find(path)->GetTransform())
                ->GetWorldCorners(c);
            return c;
        };
        const auto icon = corners("Panel/GetButton/AdIcon");
        const auto label = corners("Panel/GetButton/Label");
        const auto button = corners("Panel/GetButton");
        // The label has to start strictly right of the icon, but may end flush with the button's
        // right edge.
        EXPECT_GT(label[0].x, icon[2].x) << language;
        EXPECT_LE(label[2].x, button[2].x) << language;
        auto layout = popup->GetGameObject()
                          .Find("Panel/GetButton/Label")
                          ->GetComponent<Engine::Text>()
                          ->GetLayout();
        // The rectangles alone don't prove that the text stays inside them, so the layout must
        // also fit and must not wrap to a second line.
        EXPECT_TRUE(layout->fits) << language;
        EXPECT_EQ(layout->lines.size(), 1u) << language;
    }
    // The provider is process-wide, so it is reset for the tests that follow.
    DTools::SystemLanguageProvider::Set(nullptr);
}

}  // namespace
}  // namespace Gigglewick::Testing
