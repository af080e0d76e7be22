/*
 * Drives the daily reward popup and the daily games menu through the running UI and checks the
 * scene objects they build. The tests advance time with WaitForMenu, Seconds and Frames, then look
 * objects up by path and press or click them as a player would. Popup tests start from
 * FirstRunPopup. Menu tests go through OpenDailyMenu, which first closes that popup if it is on
 * top. Screens change under the tests, so buttons and content are looked up again after navigation
 * rather than kept.
 */
#include <array>

#include "catalogue/CategoryButton.h"
#include "catalogue/CategoryScreen.h"
#include "catalogue/ModelIcon.h"
#include "daily/DailyMenuScreen.h"
#include "daily/DailyRewardPopup.h"
#include "daily/DailyRewardService.h"
#include "daily/DailySoundButton.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/TextLabel.h"
#include "localization/DLocalizationManager.h"
#include "tests/daily/DailyFixture.h"
#include "ui/UIService.h"

namespace Gigglewick::Testing {
namespace {

using Mirelworks::Calmline::UI::Popups::DailyRewardPopup;
using ProjectConstants::UIPopupType;
using ProjectConstants::UIScreenType;
using Velvik::Core::Services::UI::PopupOpenProperties;

// Gives null for a null object and for one whose transform is not a RectTransform. The callers
// here use the result unchecked, so they must pass UI objects that exist.
Engine::RectTransform* Rect(Engine::GameObject* object) {
    return object ? dynamic_cast<Engine::RectTransform*>(&object->GetTransform()) : nullptr;
}

// Averages the x of two diagonally opposite corners, which gives the middle of the drawn rectangle
// wherever its pivot lies.
float CentreX(Engine::GameObject* object) {
    std::array<Engine::Vector3, 4> corners;
    Rect(object)->GetWorldCorners(corners);
    return (corners[0].x + corners[2].x) / 2;
}

// Looks at direct children only and at each child's own flag. The result keeps child order, which
// the day counting below relies on.
std::vector<Engine::GameObject*> ActiveChildren(Engine::GameObject* object) {
    std::vector<Engine::GameObject*> out;
    for (size_t i = 0; i < object->ChildCount(); ++i) {
        if (object->Child(i)->ActiveSelf()) {
            out.push_back(object->Child(i));
        }
    }
    return out;
}

class DailyScreensTest : public DailyFixture {
protected:
    // Null means that no daily reward popup is on top: either there is no popup at all or the top
    // one is of another type.
    DailyRewardPopup* Popup() const {
        auto* top = Ui().Popups().TopPopup();
        return top ? dynamic_cast<DailyRewardPopup*>(top) : nullptr;
    }
    // The first run: day 1 opens and its popup shows.
    DailyRewardPopup* FirstRunPopup() {
        WaitForMenu();
        Seconds(1.1);
        Frames(2);  // laid out
        return Popup();
    }
    // A missing toast or label gives an empty string, so a comparison with the expected text fails
    // instead of crashing.
    std::string ToastText() const {
        auto* toast = Ui().Toasts().OpenedToast();
        return toast && toast->Label() ? toast->Label()->GetText() : std::string();
    }
    // Days count from 1 here, while button and key indexes count from 0: index 0 goes with Day(1).
    std::string Day(int n) const {
        return DTools::DLocalizationManager::Instance().GetLocalText("daily_day") + " " +
               std::to_string(n);
    }
    void OpenDailyMenu() {
        WaitForMenu();
        Seconds(1.1);
        // The first-run popup would otherwise still be on top of the screen. A test that has
        // already closed it, or never got one, passes straight through.
        if (auto* popup = Popup()) {
            popup->Close();
        }
        Engine::GameObject* entry = Ui().Screens().OpenedScreen()->GetGameObject().Find(
            "Scroll/Content/Grid/SpecialDailyGamesMenu");
        // A fatal assertion returns from this helper only, and the calling test goes on after it.
        ASSERT_NE(entry, nullptr);
        entry->GetComponent<CategoryButton>()->OnClick();
        Frames(3);
        ASSERT_EQ(Ui().Screens().OpenedScreen()->ScreenType(), UIScreenType::DailyGamesMenu);
    }
    std::vector<DailySoundButton*> DayButtons() const {
        return Ui()
            .Screens()
            .OpenedScreen()
            ->GetGameObject()
            .GetComponentsInChildren<DailySoundButton>(true);
    }
};

TEST_F(DailyScreensTest, ThePopupShowsSevenDaysInCentredRowsOfThreeWithDayOneEnabled) {
    DailyRewardPopup* popup = FirstRunPopup();
    ASSERT_NE(popup, nullptr);
    Engine::GameObject* holder = popup->GetGameObject().Find("Panel/Days");
    auto rows = ActiveChildren(holder);
    ASSERT_EQ(rows.size(), 3u);
    // 3 + 3 + 1 makes the seven days. In the last row the first and last cell are the same one, so
    // the symmetry check below compares that cell's own centre with the holder's.
    const size_t expected[] = {3, 3, 1};
    // Runs on across the rows, so it also checks reading order: days 1 to 3 in the first row, 4 to
    // 6 in the second, 7 alone in the third.
    int day = 1;
    for (size_t r = 0; r < rows.size(); ++r) {
        EXPECT_EQ(rows[r]->Name(), "Row");
        EXPECT_EQ(rows[r]->GetTransform().LocalScale(), (Engine::Vector3{1, 1, 1}));
        auto* layout = rows[r]->GetComponent<Engine::HorizontalLayoutGroup>();
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(layout->ChildAlignment(), Engine::TextAnchor::MiddleCenter);
        EXPECT_FALSE(layout->ChildControlWidth() || layout->ChildControlHeight() ||
                     layout->ChildForceExpandWidth() || layout->ChildForceExpandHeight());
        auto cells = ActiveChildren(rows[r]);
        ASSERT_EQ(cells.size(), expected[r]);
        // Centred: the row's cells sit symmetrically about the holder's middle.
        EXPECT_NEAR((CentreX(cells.front()) + CentreX(cells.back())) / 2, CentreX(holder), 1.0);
        for (auto* cell : cells) {
            EXPECT_EQ(cell->GetComponentInChildren<Engine::TextLabel>(true)->GetText(), Day(day));
            EXPECT_EQ(cell->GetComponentInChildren<Engine::Button>(true)->Interactable(), day == 1)
                << day;
            ++day;
        }
    }
    EXPECT_EQ(popup->IconInstances().size(), 7u);
}

TEST_F(DailyScreensTest, AcceptClosesThePopupAndItsModelInstancesGoWithIt) {
    DailyRewardPopup* popup = FirstRunPopup();
    ASSERT_NE(popup, nullptr);
    // Handles are kept instead of raw pointers because they can still be asked after the objects
    // are destroyed, when they test as false.
    std::vector<Engine::Handle<ModelIcon>> icons;
    for (ModelIcon* icon : popup->IconInstances()) {
        ASSERT_NE(icon, nullptr);
        icons.emplace_back(icon);
    }
    Engine::Handle<DailyRewardPopup> handle(popup);
    popup->GetGameObject().Find("Panel/AcceptButton")->GetComponent<Engine::Button>()->Press();
    // The popup must leave the stack as soon as the button is pressed. Its objects may take longer
    // to go, so the handles are checked only after another second.
    EXPECT_EQ(Ui().Popups().TopPopup(), nullptr);
    Seconds(1);
    EXPECT_FALSE(handle);
    for (const auto& icon : icons) {
        EXPECT_FALSE(icon);
    }
}

TEST_F(DailyScreensTest, APopupOpenedWithoutItsArgumentsStaysEmpty) {
    WaitForMenu();
    Seconds(1.1);
    // With the first-run popup closed and gone, the one found on top later can only be the one
    // opened here.
    Popup()->Close();
    Seconds(1);
    // These plain properties name just the popup type and bring no days and no accept handler.
    Ui().Popups().OpenPopup(std::make_shared<PopupOpenProperties>(UIPopupType::Daily));
    Frames(2);
    DailyRewardPopup* popup = Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(ActiveChildren(popup->GetGameObject().Find("Panel/Days")).empty());
    EXPECT_TRUE(popup->IconInstances().empty());
    popup->GetGameObject().Find("Panel/AcceptButton")->GetComponent<Engine::Button>()->Press();
    EXPECT_EQ(Popup(), popup);  // no handler: it stays open
}

TEST_F(DailyScreensTest, TheDailyEntryOpensTheMenuWithOneButtonPerDay) {
    WaitForMenu();
    Frames(2);
    // Special entries come first in the grid, named after the screen they open.
    Engine::GameObject* grid =
        Ui().Screens().OpenedScreen()->GetGameObject().Find("Scroll/Content/Grid");
    ASSERT_NE(grid, nullptr);
    ASSERT_GT(grid->ChildCount(), 0u);
    ASSERT_GT(grid->ChildCount(), 1u);
    EXPECT_EQ(grid->Child(0)->Name(), "SpecialTalkingCactus");
    EXPECT_EQ(grid->Child(1)->Name(), "SpecialDailyGamesMenu");
    EXPECT_EQ(grid->Child(1)->GetComponent<CategoryButton>()->EntryName(), "category_daily");

    OpenDailyMenu();
    auto buttons = DayButtons();
    // The order of the keys is the reference: button i must show the category days[i] and the
    // label of day i + 1.
    const auto days = DayKeys();
    ASSERT_EQ(buttons.size(), days.size());
    auto& texts = DTools::DLocalizationManager::Instance();
    for (size_t i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(i);
        Engine::GameObject& button = buttons[i]->GetGameObject();
        // On a first run only day 1 is open. The lock, the panel sprite and Opened must all agree
        // with this one flag.
        const bool open = i == 0;
        EXPECT_EQ(buttons[i]->Opened(), open);
        EXPECT_EQ(buttons[i]->Category()->NameKey(), days[i]);
        ASSERT_NE(button.Find("Content/Day/Text"), nullptr);
        EXPECT_EQ(button.Find("Content/Day/Text")->GetComponent<Engine::TextLabel>()->GetText(),
                  Day(static_cast<int>(i) + 1));
        EXPECT_EQ(button.Find("Content/Title")->GetComponent<Engine::TextLabel>()->GetText(),
                  texts.GetLocalText(days[i]));
        EXPECT_EQ(button.Find("Content/Lock")->ActiveSelf(), !open);
        EXPECT_EQ(button.Find("Content")->GetComponent<Engine::Image>()->SpriteKey(),
                  open ? "sprites/panel.png" : "sprites/panel_locked.png");
        // Locked days get a model too, so this holds for both kinds of button.
        EXPECT_NE(buttons[i]->IconInstance(), nullptr);
    }
}

TEST_F(DailyScreensTest, AnOpenDayOpensItsCategoryAndALockedOneSaysItIsLocked) {
    OpenDailyMenu();
    auto buttons = DayButtons();
    // The locked day is clicked first, while the menu is still the opened screen: the click may
    // show a toast but must not navigate.
    buttons[1]->OnClick();
    Frames(2);
    EXPECT_EQ(Ui().Screens().OpenedScreen()->ScreenType(), UIScreenType::DailyGamesMenu);
    EXPECT_EQ(ToastText(),
              DTools::DLocalizationManager::Instance().GetLocalText("daily_sound_locked"));

    // Taken before the click, because the button belongs to the menu that the click navigates away
    // from.
    const auto category = buttons[0]->Category();
    buttons[0]->OnClick();
    Frames(2);
    auto* screen = dynamic_cast<CategoryScreen*>(Ui().Screens().OpenedScreen());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->ShownCategory(), category);
    // Back returns to the daily menu.
    Seconds(0.5);
    ASSERT_TRUE(Ui().Screens().TryOpenPreviousScreen());
    EXPECT_EQ(Ui().Screens().OpenedScreen()->ScreenType(), UIScreenType::DailyGamesMenu);

    // ForceClick opens a locked day too.
    Seconds(0.5);
    // Index 3 is day 4, locked on a first run, where OnClick would only show the toast. The
    // buttons are fetched anew since the menu has been left and reopened.
    DayButtons()[3]->ForceClick();
    Frames(2);
    screen = dynamic_cast<CategoryScreen*>(Ui().Screens().OpenedScreen());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->ShownCategory()->NameKey(), DayKeys()[3]);
}

TEST_F(DailyScreensTest, TheMenuReopensWhereItWasLeftForTheRun) {
    // The position is static and outlives the screen, so a value left by an earlier test in the
    // same process has to be cleared before the menu opens.
    DailyMenuScreen::SetScrollPosition({0, 0});
    OpenDailyMenu();
    auto* content = Rect(Ui().Screens().OpenedScreen()->GetGameObject().Find("Scroll/Content"));
    // Moves the content itself, not the stored value. The frames that follow let the screen notice
    // the move and record it.
    content->SetAnchoredPosition({0, 300});
    Frames(3);
    EXPECT_EQ(DailyMenuScreen::ScrollPosition(), (Engine::Vector2{0, 300}));

    DayButtons()[0]->OnClick();
    Seconds(0.5);
    ASSERT_TRUE(Ui().Screens().TryOpenPreviousScreen());
    Frames(3);
    // Looked up again because the reopened menu need not consist of the same objects as before.
    content = Rect(Ui().Screens().OpenedScreen()->GetGameObject().Find("Scroll/Content"));
    EXPECT_EQ(content->AnchoredPosition(), (Engine::Vector2{0, 300}));
}

TEST_F(DailyScreensTest, ADayOffTheScreenHidesItsModelAndFaceFromItsThirdFrame) {
    OpenDailyMenu();
    Engine::GameObject* scroll = Ui().Screens().OpenedScreen()->GetGameObject().Find("Scroll");
    // The list is shorter than two screens: move it away by hand, without the scroll view.
    scroll->GetComponent<Engine::ScrollRect>()->SetEnabled(false);
    // 4000 units carry the whole list out of view. Both the model and the Content child must then
    // be off, while the button component sits on the parent and can still be asked.
    Rect(scroll->Find("Content"))->SetAnchoredPosition({0, 4000});
    Frames(2);
    for (DailySoundButton* button : DayButtons()) {
        EXPECT_FALSE(button->IconVisible());
        EXPECT_FALSE(button->GetGameObject().Find("Content")->ActiveSelf());
    }
    // Moving the list back must restore both, so hiding may not be a one-way step.
    Rect(scroll->Find("Content"))->SetAnchoredPosition({0, 0});
    Frames(2);
    for (DailySoundButton* button : DayButtons()) {
        EXPECT_TRUE(button->IconVisible());
        EXPECT_TRUE(button->GetGameObject().Find("Content")->ActiveSelf());
    }
}

}  // namespace
}  // namespace Gigglewick::Testing
