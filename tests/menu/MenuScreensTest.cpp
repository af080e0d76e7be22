/*
 * Drives the main menu and the category and sound screens of the running app, covering what they
 * list, how titles fit in six languages, which scroll positions are kept and when clips are
 * released. The tests start from an opened main menu and act through the screen stack or the
 * buttons, then step frames so that layouts, fades and loads can run. The helpers search whichever
 * screen is open at the moment, so their results belong to that screen and are fetched again after
 * a change of screen.
 */
#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>

#include "catalogue/CategoryButton.h"
#include "catalogue/CategoryScreen.h"
#include "catalogue/SoundButton.h"
#include "catalogue/SoundsMenuScreen.h"
#include "engine/core/AssetLoader.h"
#include "engine/core/Content.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "localization/SystemLanguageProvider.h"
#include "tests/menu/MenuFixture.h"
#include "tests/menu/MenuTestContent.h"
#include "ui/UIService.h"

namespace Gigglewick::Testing {
namespace {

using ProjectConstants::UIScreenType;
using Velvik::Core::Services::UI::ScreenOpenProperties;
using Velvik::Core::Services::UI::UIScreen;

// Gives null for a null object as well as for one whose transform is not a RectTransform, so a
// lookup can be passed in directly.
Engine::RectTransform* Rect(Engine::GameObject* object) {
    return object ? dynamic_cast<Engine::RectTransform*>(&object->GetTransform()) : nullptr;
}

class MenuScreensTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        SkipLoading();
        Frames(3);
    }
    UIScreen* Open() const { return Ui().Screens().OpenedScreen(); }
    Engine::GameObject* Grid() const { return Open()->GetGameObject().Find("Scroll/Content/Grid"); }
    Engine::RectTransform* MenuContent() const {
        return Rect(Open()->GetGameObject().Find("Scroll/Content"));
    }
    // Returns null for an unknown key. The clip tests keep one result and read it after a screen
    // was opened with a second lookup, so they rely on repeated loads sharing the same category
    // objects.
    std::shared_ptr<SoundsHolder::SoundCategory> Category(const std::string& key) const {
        auto holder = Engine::ConfigAsset::Load<SoundsHolder>("catalogues/MainSounds.json");
        for (const auto& c : holder->SoundCategories()) {
            if (c->key == key) {
                return c;
            }
        }
        return nullptr;
    }
    void OpenCategory(const std::string& key) {
        Ui().Screens().OpenScreen(
            std::make_shared<CategoryScreen::CategoryScreenOpenProperties>(Category(key)), true,
            true);
    }
    std::vector<SoundButton*> SoundButtons() const {
        return Open()->GetGameObject().GetComponentsInChildren<SoundButton>(true);
    }
};

TEST_F(MenuScreensTest, MainMenuListsTheCatalogueWithAPlainCategoryFirst) {
    ASSERT_EQ(Open()->ScreenType(), UIScreenType::Main);
    auto buttons = Grid()->GetComponentsInChildren<CategoryButton>(true);
    auto holder = Engine::ConfigAsset::Load<SoundsHolder>("catalogues/MainSounds.json");
    // The menu holds one button for each special screen and each category, so a dropped or doubled
    // entry changes the count.
    ASSERT_EQ(buttons.size(), holder->SpecialScreens().size() + holder->SoundCategories().size());
    EXPECT_EQ(buttons.front()->GetCategoryType(), SoundsHolder::CategoryType::Simple);
}

TEST_F(MenuScreensTest, EveryAdEntryOfTheMainMenuHasTheNextGridCellForItsFace) {
    // A two-cell face that starts in the last column would hang off the grid: the catalogue's
    // order and the grid's column count must agree.
    auto* grid = Grid()->GetComponent<Engine::GridLayoutGroup>();
    ASSERT_NE(grid, nullptr);
    const int columns = grid->ConstraintCount();
    for (auto* button : Grid()->GetComponentsInChildren<CategoryButton>(true)) {
        if (button->GetCategoryType() == SoundsHolder::CategoryType::Ad) {
            // With 3 columns, sibling index 4 starts in column 1 and has column 2 free beside it,
            // while index 5 starts in column 2, the last one, and fails.
            EXPECT_NE(button->GetGameObject().SiblingIndex() % columns, columns - 1)
                << button->EntryName();
        }
    }
}

// Walks the template files themselves instead of opened screens, so buttons on screens that no
// test opens are checked too.
TEST_F(MenuScreensTest, EveryButtonOfTheAppsTemplatesGivesPressFeedback) {
    int buttons = 0;
    for (const auto& root : Engine::Content::Roots()) {
        for (const char* folder : {"templates/screens", "templates/widgets"}) {
            std::error_code ec;
            // With an error code the iterator of a missing folder is simply at its end, so a
            // content root that lacks one of the folders is skipped instead of throwing.
            for (const auto& file : std::filesystem::directory_iterator(root / folder, ec)) {
                const std::string key = std::string(folder) + "/" + file.path().filename().string();
                // A std::function captured by reference lets the lambda call itself for child
                // nodes. The path grows with each level and serves only to name the failing node.
                std::function<void(const nlohmann::json&, const std::string&)> walk =
                    [&](const nlohmann::json& node, const std::string& path) {
                        bool button = false, feedback = false;
                        for (const auto& c : node.value("components", nlohmann::json::array())) {
                            button |= c.value("type", "") == "Button";
                            // The feedback component counts only with the shared config; one that
                            // names another config is treated as missing.
                            feedback |= c.value("type", "") == "ButtonInteractionFeedback" &&
                                        c.value("config", "") ==
                                            "config/ButtonInteractionFeedbackConfig.json";
                        }
                        buttons += button;
                        // Equality works both ways: a button without feedback fails, and so does
                        // feedback on a node without a button.
                        EXPECT_EQ(feedback, button) << key << ": " << path;
                        for (const auto& child : node.value("children", nlohmann::json::array())) {
                            walk(child, path + "/" + child.value("name", ""));
                        }
                    };
                const nlohmann::json root = MenuTestContent::AppTemplate(key);
                walk(root, root.value("name", ""));
            }
        }
    }
    // Guards against an empty pass: if the folders were not found, the walk would check nothing
    // and still succeed.
    EXPECT_GE(buttons, 8);
}

// The smallest phone the app is laid out for: every entry's title stays inside its tile.
TEST_F(MenuScreensTest, EveryTitleFitsItsTileOnASmallScreenInEveryLanguage) {
    for (const char* language :
         {"English", "Russian", "German", "Portuguese", "Japanese", "ChineseSimplified"}) {
        // The provider is set before Restart because the localization manager is reset and set up
        // again there. The captured pointer refers to a string literal, so it stays valid for as
        // long as the provider is kept.
        DTools::SystemLanguageProvider::Set([language] { return std::string(language); });
        Restart();
        // StartApp leaves the screen size alone, so from the second language on the app already
        // starts at this size. SetUp restores 1080 x 1920 for the next test.
        Engine::Screen::SetSize(320, 480);
        SkipLoading();
        Frames(3);
        for (auto* entry : Grid()->GetComponentsInChildren<CategoryButton>(true)) {
            auto* title =
                entry->GetGameObject().Find("Content/Title")->GetComponent<Engine::Text>();
            ASSERT_NE(title, nullptr);
            auto layout = title->GetLayout();
            // A title may wrap onto a second line, but the wrapped text must still fit its box.
            EXPECT_TRUE(layout->fits) << language << ": " << title->GetText();
            EXPECT_LE(layout->lines.size(), 2u) << language << ": " << title->GetText();
        }
    }
    // The provider is static and outlives the fixture, so it is cleared to keep the last language
    // out of later tests.
    DTools::SystemLanguageProvider::Set(nullptr);
}

// The longest header title (Russian) once ran into the settings gear at its right.
TEST_F(MenuScreensTest, TheHeaderTitleKeepsClearOfTheSettingsGearInEveryLanguage) {
    for (const char* language :
         {"English", "Russian", "German", "Portuguese", "Japanese", "ChineseSimplified"}) {
        DTools::SystemLanguageProvider::Set([language] { return std::string(language); });
        Restart();
        SkipLoading();
        Frames(3);
        auto* title = Open()->GetGameObject().Find("Header/Title");
        auto* gear = Open()->GetGameObject().Find("Header/PrivacyButton");
        ASSERT_NE(title, nullptr);
        ASSERT_NE(gear, nullptr);
        std::array<Engine::Vector3, 4> titleCorners{}, gearCorners{};
        Rect(title)->GetWorldCorners(titleCorners);
        Rect(gear)->GetWorldCorners(gearCorners);
        // Corner 2 lies on the right edge and corner 0 on the left edge, so the title's box must
        // end before the gear's box begins. That alone says nothing about the text, which could
        // still spill out of its box; the layout checks below cover that part.
        EXPECT_LT(titleCorners[2].x, gearCorners[0].x) << language;
        auto layout = title->GetComponent<Engine::Text>()->GetLayout();
        EXPECT_TRUE(layout->fits) << language;
        EXPECT_EQ(layout->lines.size(), 1u) << language;
    }
    DTools::SystemLanguageProvider::Set(nullptr);
}

TEST_F(MenuScreensTest, SpecialEntriesComeFirst) {
    // The categories are written before the special screens, so the order expected at the end
    // cannot come from the order in the file.
    MenuTestContent::Write("menutest/Specials.json", {{"_soundCategories",
                                                       {{{"key", "Air Horns"},
                                                         {"type", 0},
                                                         {"modelIcon", "models/AirHorn.json"},
                                                         {"soundKeys", {"Air Horn"}}}}},
                                                      {"_specialScreens",
                                                       {{{"nameKey", "Talking Cactus"},
                                                         {"screenType", 32768},
                                                         {"categoryType", 0},
                                                         {"modelIcon", "models/Cactus.json"}}}}});
    auto menu = MenuTestContent::AppTemplate("templates/screens/MainMenu.json");
    // Works on a copy of the app's own menu template, changing just the catalogue and the screen
    // type, so the real layout and list code are tested with two known entries.
    MenuTestContent::Component(menu, "SoundsMenuScreen")["_soundHolder"] = "menutest/Specials.json";
    MenuTestContent::Component(menu, "SoundsMenuScreen")["_screenType"] = 16384;
    MenuTestContent::Write("menutest/SpecialsMenu.json", menu);

    Engine::GameObject* copy =
        Engine::Prefab::Instantiate("menutest/SpecialsMenu.json", Find("UIRoot/Screens"));
    ASSERT_NE(copy, nullptr);
    // Opened directly on the component and not through the screen stack, so the main menu stays
    // the opened screen while the copy fills its grid.
    copy->GetComponent<SoundsMenuScreen>()->Open(
        std::make_shared<ScreenOpenProperties>(UIScreenType::VipGamesMenu));
    Frames(1);
    auto buttons = copy->Find("Scroll/Content/Grid")->GetComponentsInChildren<CategoryButton>(true);
    ASSERT_EQ(buttons.size(), 2u);
    // The entry name is the prefix category_ followed by the key in lower case without spaces:
    // Talking Cactus becomes category_talkingcactus.
    EXPECT_EQ(buttons[0]->EntryName(), "category_talkingcactus");
    EXPECT_EQ(buttons[1]->EntryName(), "category_airhorns");
}

TEST_F(MenuScreensTest, ScrollIsRememberedPerScreenType) {
    MenuContent()->SetAnchoredPosition({0, 250});
    // The position is read from the static memory only after a frame has run with the new offset.
    Frames(1);
    // Positions are kept per screen type, so scrolling the main menu must leave the other menu's
    // entry at zero.
    EXPECT_EQ(SoundsMenuScreen::ScrollPosition(UIScreenType::Main), (Engine::Vector2{0, 250}));
    EXPECT_EQ(SoundsMenuScreen::ScrollPosition(UIScreenType::VipGamesMenu),
              (Engine::Vector2{0, 0}));

    OpenCategory("Sirens");
    Frames(30);
    ASSERT_TRUE(Ui().Screens().TryOpenPreviousScreen());
    ASSERT_EQ(Open()->ScreenType(), UIScreenType::Main);
    // Checked before any frame runs, so the offset has to be restored while the screen opens and
    // the list never shows at the top first.
    EXPECT_EQ(MenuContent()->AnchoredPosition(), (Engine::Vector2{0, 250}));
    Frames(10);  // the scroll view keeps it: the list is laid out before it first looks
    EXPECT_EQ(MenuContent()->AnchoredPosition(), (Engine::Vector2{0, 250}));
}

TEST_F(MenuScreensTest, ReturningToTheMenuReleasesTheCategoryClips) {
    auto sirens = Category("Sirens");
    OpenCategory("Sirens");
    Frames(1);
    // The list is tested before it is dereferenced, and a loaded clip is required first; without
    // that, the null checks after the return would pass even if nothing had been loaded.
    ASSERT_TRUE(sirens->Sounds());
    ASSERT_NE(sirens->Sounds()->front()->Clip(), nullptr);
    Ui().Screens().TryOpenPreviousScreen();
    Frames(1);
    for (const auto& sound : *sirens->Sounds()) {
        EXPECT_EQ(sound->Clip(), nullptr) << sound->nameKey;
    }
}

// Goes one screen deeper than the test above: the sound screen is opened from the category, so a
// clip reference taken on either screen must be given back by the time the menu is open again.
TEST_F(MenuScreensTest, ClipsGoBackAfterMenuCategorySoundBackBack) {
    auto airHorns = Category("Air Horns");
    OpenCategory("Air Horns");
    Frames(30);
    // The handler is called directly, so the test does not depend on where the button lies on the
    // screen.
    SoundButtons().front()->OnClick();
    Frames(30);
    ASSERT_EQ(Open()->ScreenType(), UIScreenType::Sound);
    ASSERT_TRUE(Ui().Screens().TryOpenPreviousScreen());
    Frames(30);
    ASSERT_EQ(Open()->ScreenType(), UIScreenType::Category);
    ASSERT_TRUE(Ui().Screens().TryOpenPreviousScreen());
    Frames(30);
    ASSERT_EQ(Open()->ScreenType(), UIScreenType::Main);
    auto holder = Engine::ConfigAsset::Load<SoundsHolder>("catalogues/MainSounds.json");
    // Covers the whole catalogue and not just the opened category, so a clip held under another
    // category's key is found as well.
    for (const auto& category : holder->SoundCategories()) {
        for (const auto& key : category->soundKeys) {
            EXPECT_EQ(world->runtime().Assets().RefCount(category->SoundAssetKey(key)), 0)
                << category->key << "/" << key;
        }
    }
    ASSERT_TRUE(airHorns->Sounds());
    for (const auto& sound : *airHorns->Sounds()) {
        EXPECT_EQ(sound->Clip(), nullptr) << sound->nameKey;
    }
}

TEST_F(MenuScreensTest, SoundButtonsStayDisabledUntilTheirClipsArriveWithoutAFlash) {
    OpenCategory("Door");
    auto buttons = SoundButtons();
    // No frame has run since the category was opened, so the buttons exist but their clips have
    // not arrived and they must still be disabled.
    ASSERT_EQ(buttons.size(), static_cast<size_t>(Category("Door")->SoundsCount()));
    for (auto* button : buttons) {
        EXPECT_FALSE(button->IsEntryEnabled());
        EXPECT_FALSE(
            button->GetGameObject().Find("Face")->GetComponent<Engine::Button>()->Interactable());
    }
    // The clips arrive within a frame or two: the fade towards the disabled alpha starts from
    // the current one and turns back at once, so the entries never visibly dim.
    float lowest = 1;
    // Alpha is sampled before each frame, so the first sample is the state right after opening and
    // a dip in any of the first 20 frames is caught.
    for (int frame = 0; frame < 20; ++frame) {
        for (auto* button : SoundButtons()) {
            lowest = std::min(lowest, button->GetComponent<Engine::CanvasGroup>()->Alpha());
        }
        Frames(1);
    }
    // The disabled alpha is 0.25, as the last check of the test shows, so staying above 0.85 means
    // the fade had barely begun before it turned back.
    EXPECT_GT(lowest, 0.85f);
    for (auto* button : SoundButtons()) {
        EXPECT_TRUE(button->IsEntryEnabled());
        EXPECT_TRUE(
            button->GetGameObject().Find("Face")->GetComponent<Engine::Button>()->Interactable());
        EXPECT_FLOAT_EQ(button->GetComponent<Engine::CanvasGroup>()->Alpha(), 1.0f);
    }

    // A clip that never arrives leaves its entry dimmed and disabled.
    Engine::GameObject* copy = Engine::Prefab::Instantiate("templates/widgets/SoundButton.json",
                                                           &buttons.front()->GetGameObject());
    // A default Sound has no clip and no screen loads one for it, so this button stays in the
    // waiting state. It is read through its own pointer, because the copy hangs below a button
    // that is enabled.
    auto* lonely = copy->GetComponent<SoundButton>()->Init(std::make_shared<SoundsHolder::Sound>());
    // One second is long enough for the fade to finish, so the alpha can be compared with the
    // exact disabled value.
    Seconds(1);
    EXPECT_FALSE(lonely->IsEntryEnabled());
    EXPECT_FLOAT_EQ(lonely->GetComponent<Engine::CanvasGroup>()->Alpha(), 0.25f);
}

TEST_F(MenuScreensTest, CategoryScrollSurvivesAVisitAndTheBackControlResetsIt) {
    OpenCategory("Air Horns");
    Frames(2);
    Engine::RectTransform* content = Rect(Open()->GetGameObject().Find("Scroll/Content"));
    content->SetAnchoredPosition({0, 180});
    Frames(1);
    EXPECT_EQ(CategoryScreen::ScrollPosition(), (Engine::Vector2{0, 180}));

    // Away and back by history (as from the sound screen): the list is where it was.
    Ui().Screens().OpenScreen(std::make_shared<ScreenOpenProperties>(UIScreenType::VipGamesMenu),
                              true, true);
    Frames(30);
    ASSERT_TRUE(Ui().Screens().TryOpenPreviousScreen());
    ASSERT_EQ(Open()->ScreenType(), UIScreenType::Category);
    Frames(2);
    // The content is looked up again in the screen that is open now instead of reusing the pointer
    // from before the visit.
    content = Rect(Open()->GetGameObject().Find("Scroll/Content"));
    EXPECT_EQ(content->AnchoredPosition(), (Engine::Vector2{0, 180}));

    // Fetched before the press, so the check below looks at the closing category's own list
    // whatever screen is open by then.
    auto* scroll = Open()->GetGameObject().GetComponentInChildren<Engine::ScrollRect>(true);
    Open()->GetGameObject().Find("Header/BackButton")->GetComponent<Engine::Button>()->Press();
    // Scrolling is switched off by the press itself. The closing list still runs for some frames
    // and must not write its old offset of 180 back over the reset, which is why the position is
    // checked at once and again 30 frames later.
    EXPECT_FALSE(scroll->Vertical());
    EXPECT_EQ(CategoryScreen::ScrollPosition(), (Engine::Vector2{0, 0}));
    Frames(30);
    EXPECT_EQ(Open()->ScreenType(), UIScreenType::Main);
    EXPECT_EQ(CategoryScreen::ScrollPosition(), (Engine::Vector2{0, 0}));

    // The remembered position is shared by all categories, so without the reset this one would
    // open at the offset left by Air Horns.
    OpenCategory("Farts");
    Frames(2);
    EXPECT_EQ(Rect(Open()->GetGameObject().Find("Scroll/Content"))->AnchoredPosition(),
              (Engine::Vector2{0, 0}));
}

}  // namespace
}  // namespace Gigglewick::Testing
