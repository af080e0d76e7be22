/*
 * Instantiates an authored menu template and follows it from parsed component values, through one
 * frame of layout, to a tap that reaches the button's callback. The order matters: the values are
 * read straight after loading, while sizes and centres are read after a frame has run.
 */
#include <gtest/gtest.h>

#include "engine/core/Content.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiQuery.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/ui/UiFixture.h"

namespace Engine::Testing {
namespace {

class UiTemplateTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Content::SetRoots({GW_UI_TEST_DATA_DIR});
    }
};

TEST_F(UiTemplateTest, AuthoredScreenLoadsLaysOutAndResponds) {
    std::vector<std::string> errors;
    GameObject* menu = Prefab::Instantiate("templates/Menu.json", nullptr, &errors);
    ASSERT_NE(menu, nullptr);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(menu->GetComponent<Canvas>()->SortOrder(), 3);
    EXPECT_FLOAT_EQ(menu->GetComponent<CanvasGroup>()->Alpha(), 0.5f);

    GameObject* play = menu->Find("List/Play");
    ASSERT_NE(play, nullptr);
    auto* button = play->GetComponent<Button>();
    // The button's graphic has to be the very Image on the same object, not merely an equal one.
    EXPECT_EQ(button->TargetGraphic(), play->GetComponent<Image>());
    EXPECT_EQ(play->GetComponent<Image>()->GetImageType(), Image::ImageType::Sliced);
    auto* slider = menu->Find("List/Volume")->GetComponent<Slider>();
    EXPECT_EQ(slider->Value(), 4);
    EXPECT_EQ(slider->FillRect(),
              dynamic_cast<RectTransform*>(&menu->Find("List/Volume/Fill")->GetTransform()));

    world->Frames(1);
    // The list spans the screen's width at the top; children stack below its padding.
    auto* playRect = dynamic_cast<RectTransform*>(&play->GetTransform());
    EXPECT_EQ(playRect->Size(), (Vector2{1000, 160}));
    const Vector2 centre = *UiQuery::ScreenCentre(*play);
    EXPECT_NEAR(centre.x, 540, 0.01f);
    // The button starts 30 pixels below the top edge, and half its height of 160 adds 80, giving
    // 110.
    EXPECT_NEAR(centre.y, 30 + 80, 0.01f);

    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    // The selector yields the label object, whose centre lies over the button, so a label that
    // caught the pointer would leave clicks at 0.
    Tap(*UiQuery::ScreenCentre(*UiQuery::Find("text:\"Play\"")));
    EXPECT_EQ(clicks, 1) << "the label is no raycast target; the tap reaches the button";
}

}  // namespace
}  // namespace Engine::Testing
