/*
 * Checks the category entries of the menu: their colour and place in the grid, hiding off screen,
 * ownership of the icon, and unlocking by a rewarded video. Entries are made from a copy of the
 * app's template, given categories built in memory and placed in a container on the live canvas.
 * For the video tests a fake shower is installed through a static pointer; its answer is then
 * followed into the player data, the opened screen and the toasts. Some tests go further and read
 * the save back, by a restart or from the file.
 */
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "catalogue/CategoryButton.h"
#include "catalogue/IRewardedVideoShower.h"
#include "catalogue/ModelIcon.h"
#include "core/DataService.h"
#include "engine/core/Prefab.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/menu/FakeRewardedVideo.h"
#include "tests/menu/MenuFixture.h"
#include "tests/menu/MenuTestContent.h"
#include "ui/UIService.h"
#include "ui/UIToast.h"

namespace Gigglewick::Testing {
namespace {

using ProjectConstants::UIScreenType;
using Type = SoundsHolder::CategoryType;

const std::vector<std::string> kFourColours = {"#FF0000", "#00FF00", "#0000FF", "#FFFF00"};
// The same four colours in the same order as the hex strings above; the two lists must change
// together.
const std::vector<Engine::Color> kFourValues = {
    {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};

class CategoryButtonTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        SkipLoading();
        Frames(3);
        auto entry = MenuTestContent::AppTemplate("templates/widgets/CategoryButton.json");
        // Replaces the template's own palette, so that a design change does not alter the expected
        // colours.
        MenuTestContent::Component(entry, "CategoryButton")["_colors"] = kFourColours;
        MenuTestContent::Write("menutest/CategoryButton.json", entry);
    }
    void TearDown() override {
        // The fakes are locals of the test bodies and are gone by now, so the static pointer is
        // cleared before the menu shuts down.
        IRewardedVideoShower::SetInstance(nullptr);
        MenuFixture::TearDown();
    }

    /// A container on the menu's canvas, with a grid when asked.
    Engine::GameObject* Container(bool grid) {
        auto* holder = Engine::GameObject::Create("TestHolder", Find("UIRoot/Screens"));
        auto* rect = holder->AddComponent<Engine::RectTransform>();
        // Anchors from corner to corner with no size delta make the container fill its parent.
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetSizeDelta({0, 0});
        if (grid) {
            auto* layout = holder->AddComponent<Engine::GridLayoutGroup>();
            layout->SetCellSize({200, 200});
            // The ad entry's expected right offset of 30 comes from this spacing.
            layout->SetSpacing({30, 30});
        }
        return holder;
    }
    CategoryButton* Entry(Engine::GameObject* parent, Type type, const std::string& key = "Farts") {
        auto category = std::make_shared<SoundsHolder::SoundCategory>();
        category->key = key;
        category->type = type;
        category->modelIcon = {"models/Cow.json"};
        auto* copy = Engine::Prefab::Instantiate("menutest/CategoryButton.json", parent);
        // Init runs straight after the copy is made, before a frame has passed, and hands back the
        // entry itself.
        return copy->GetComponent<CategoryButton>()->Init(category);
    }
    static Engine::Image* Part(CategoryButton* entry, const std::string& path) {
        return entry->GetGameObject().Find(path)->GetComponent<Engine::Image>();
    }
};

TEST_F(CategoryButtonTest, BottomColourFollowsTheChildIndexPlaceholdersIncluded) {
    Engine::GameObject* grid = Container(true);
    std::vector<CategoryButton*> entries;
    // Eight entries make ten children, since each of the two ads brings a placeholder.
    for (Type type : {Type::Simple, Type::Ad, Type::Simple, Type::Simple, Type::Simple,
                      Type::Simple, Type::Ad, Type::Simple}) {
        entries.push_back(Entry(grid, type));
    }
    Frames(1);
    // Children: 0 S, 1 Ad, 2 placeholder, 3 S, 4 S, 5 S, 6 S, 7 Ad, 8 placeholder, 9 S.
    const std::vector<std::pair<size_t, int>> expected = {{0, 0}, {2, 3}, {3, 4},
                                                          {4, 5}, {5, 6}, {7, 9}};
    // Each pair holds an index into entries and the child index expected for it. The ads, entries
    // 1 and 6, are left out because their Bottom image is disabled.
    for (auto [entry, child] : expected) {
        ASSERT_EQ(entries[entry]->GetGameObject().SiblingIndex(), child);
        // The child index modulo 4 picks the colour. The last entry is number 7 but child 9, so it
        // gets colour 1, green; counted without placeholders it would get colour 3, yellow.
        EXPECT_EQ(Part(entries[entry], "Bottom")->GetColor(),
                  kFourValues[static_cast<size_t>(child) % 4])
            << "child " << child;
    }
}

TEST_F(CategoryButtonTest, AdEntryInAGridSpansTwoCellsWithAPlaceholder) {
    Engine::GameObject* grid = Container(true);
    Entry(grid, Type::Simple);
    CategoryButton* ad = Entry(grid, Type::Ad, "Farm Animals");
    ASSERT_EQ(grid->ChildCount(), 3u);
    EXPECT_EQ(grid->Child(2)->Name(), "Placeholder");
    // The placeholder is there to take up the second cell, and it needs a RectTransform to be laid
    // out like the other children.
    EXPECT_NE(grid->Child(2)->GetComponent<Engine::RectTransform>(), nullptr);
    Engine::Image* content = Part(ad, "Content");
    auto& rect = static_cast<Engine::RectTransform&>(content->GetTransform());
    EXPECT_EQ(rect.AnchorMax(), (Engine::Vector2{2, 1}));
    // The anchor spans two cell widths and the offset adds the gap between them: 2 * 200 + 30 =
    // 430, which is where the second cell ends, at 200 + 30 + 200.
    EXPECT_EQ(rect.OffsetMax(), (Engine::Vector2{30, 0}));
    EXPECT_EQ(content->GetColor(), Engine::Color::White());
    EXPECT_EQ(content->SpriteKey(), "sprites/panel.png");
    EXPECT_FALSE(Part(ad, "Bottom")->Enabled());
    EXPECT_TRUE(ad->GetGameObject().Find("Content/Vip")->ActiveSelf());
    EXPECT_TRUE(ad->GetGameObject().Find("Content/AdIcon")->ActiveSelf());
    EXPECT_FALSE(ad->IsUnlocked());
}

TEST_F(CategoryButtonTest, AdEntryOutsideAGridKeepsOneCell) {
    Engine::GameObject* holder = Container(false);
    CategoryButton* ad = Entry(holder, Type::Ad);
    // Without a grid there is no second cell to hold, so no placeholder is added and the content
    // keeps its own width.
    EXPECT_EQ(holder->ChildCount(), 1u);
    auto& rect = static_cast<Engine::RectTransform&>(Part(ad, "Content")->GetTransform());
    EXPECT_EQ(rect.AnchorMax(), (Engine::Vector2{1, 1}));
}

TEST_F(CategoryButtonTest, OffScreenEntriesHideTheirFaceFromTheThirdFrame) {
    Engine::GameObject* holder = Container(false);
    CategoryButton* entry = Entry(holder, Type::Simple);
    auto& rect = static_cast<Engine::RectTransform&>(entry->GetTransform());
    // Far below the visible area, so no part of the entry is on screen.
    rect.SetAnchoredPosition({0, -5000});
    // The face stays visible for the first two frames even off screen; the third one hides it.
    Frames(2);
    EXPECT_TRUE(entry->IconVisible());
    Frames(1);
    EXPECT_FALSE(entry->IconVisible());
    EXPECT_FALSE(entry->GetGameObject().Find("Content")->ActiveSelf());
    rect.SetAnchoredPosition({0, 0});
    // The waiting applies only at the start: once the entry is back in view, a single frame shows
    // it again.
    Frames(1);
    EXPECT_TRUE(entry->IconVisible());
    EXPECT_TRUE(entry->GetGameObject().Find("Content")->ActiveSelf());
}

TEST_F(CategoryButtonTest, TheEntryOwnsItsModelIcon) {
    CategoryButton* entry = Entry(Container(false), Type::Simple);
    // A handle turns false when its object is destroyed, so it can be tested at the end, where a
    // plain pointer would dangle.
    Engine::Handle<ModelIcon> icon(entry->IconInstance());
    ASSERT_TRUE(icon);
    // Made at the picture's size on the screen (the canvas is at scale 1 here).
    ASSERT_NE(icon->CurrentTexture(), nullptr);
    EXPECT_EQ(icon->CurrentTexture()->width, 152);
    Frames(2);
    Engine::Destroy(&entry->GetGameObject());
    // Destruction has taken effect after the next frame, so the icon is checked only then.
    Frames(1);
    EXPECT_FALSE(icon);
}

TEST_F(CategoryButtonTest, LockedEntryWithoutAnAdControllerDoesNothing) {
    CategoryButton* ad = Entry(Container(true), Type::Ad);
    ad->OnClick();
    // No shower is installed in this test. The frames give a wrongly started screen change time to
    // show.
    Frames(2);
    EXPECT_EQ(Ui().Screens().OpenedScreen()->ScreenType(), UIScreenType::Main);
    EXPECT_TRUE(Data().Data().IternalData.unlockedCategories.empty());
}

TEST_F(CategoryButtonTest, WatchedVideoUnlocksForGoodAndOpensTheCategory) {
    FakeRewardedVideo ads;
    IRewardedVideoShower::SetInstance(&ads);
    CategoryButton* ad = Entry(Container(true), Type::Ad, "Farm Animals");
    // The fake reports success during the call unless told otherwise, so the results can be
    // checked right after the click.
    ad->OnClick();
    EXPECT_EQ(ads.shown, 1);
    // The category is stored under its dictionary key, "Farm Animals" as "category_farmanimals",
    // and not under its catalogue name.
    EXPECT_EQ(Data().Data().IternalData.unlockedCategories,
              std::vector<std::string>{"category_farmanimals"});
    EXPECT_EQ(Ui().Screens().OpenedScreen()->ScreenType(), UIScreenType::Category);

    // Saved at once: the next run draws the real menu entry unlocked.
    IRewardedVideoShower::SetInstance(nullptr);
    Restart();
    SkipLoading();
    Frames(3);
    for (auto* entry :
         Ui().Screens().OpenedScreen()->GetGameObject().GetComponentsInChildren<CategoryButton>(
             true)) {
        if (entry->EntryName() == "category_farmanimals") {
            EXPECT_TRUE(entry->IsUnlocked());
            EXPECT_FALSE(entry->GetGameObject().Find("Content/AdIcon")->ActiveSelf());
        }
    }
}

TEST_F(CategoryButtonTest, VideoWatchedAfterTheEntryWentStillUnlocksAndSaves) {
    FakeRewardedVideo ads;
    // The fake keeps the success callback in pendingSuccess instead of calling it, which leaves
    // time to destroy the entry while the video is still running.
    ads.answer = FakeRewardedVideo::Answer::Later;
    IRewardedVideoShower::SetInstance(&ads);
    CategoryButton* ad = Entry(Container(true), Type::Ad, "Farm Animals");
    ad->OnClick();
    ASSERT_TRUE(ads.pendingSuccess);
    Engine::Destroy(&ad->GetGameObject());
    Frames(2);
    // The callback now outlives its entry: it must unlock and save without touching the destroyed
    // button.
    ads.pendingSuccess();
    EXPECT_EQ(Data().Data().IternalData.unlockedCategories,
              std::vector<std::string>{"category_farmanimals"});
    EXPECT_EQ(Ui().Screens().OpenedScreen()->ScreenType(), UIScreenType::Main)
        << "no entry, no category to open";
    // Saved with the unlock, not only at the next quit.
    std::ifstream in(Data().SavePath());
    // Stream buffer iterators keep whitespace, so Decode gets the text as it was written.
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    Velvik::Core::Services::GameData stored;
    std::string error;
    ASSERT_TRUE(Velvik::Core::Services::DataService::Decode(text, stored, error)) << error;
    EXPECT_EQ(stored.IternalData.unlockedCategories,
              std::vector<std::string>{"category_farmanimals"});
}

TEST_F(CategoryButtonTest, FailedVideoShowsAToastAndSkippedDoesNothing) {
    FakeRewardedVideo ads;
    IRewardedVideoShower::SetInstance(&ads);
    CategoryButton* ad = Entry(Container(true), Type::Ad);

    // The order matters: skipping comes first and must leave no toast, so the single toast counted
    // below belongs to the failure.
    ads.answer = FakeRewardedVideo::Answer::Skip;
    ad->OnClick();
    EXPECT_EQ(Find("UIRoot/Toasts")->ChildCount(), 0u);

    ads.answer = FakeRewardedVideo::Answer::Failure;
    ad->OnClick();
    // Both clicks reached the shower, so a skipped video does not keep the entry from offering
    // another.
    EXPECT_EQ(ads.shown, 2);
    EXPECT_TRUE(Data().Data().IternalData.unlockedCategories.empty());
    EXPECT_EQ(Ui().Screens().OpenedScreen()->ScreenType(), UIScreenType::Main);
    // Stops the test here if there is no toast, because the next line reads the first child.
    ASSERT_EQ(Find("UIRoot/Toasts")->ChildCount(), 1u);
    EXPECT_NE(Find("UIRoot/Toasts")->Child(0)->GetComponent<Velvik::Core::Services::UI::UIToast>(),
              nullptr);
}

}  // namespace
}  // namespace Gigglewick::Testing
