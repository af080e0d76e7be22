/*
 * Checks two layout components in a headless world: one picks the canvas scaler's match from the
 * screen's proportions, the other pads a scroll bar as its content scrolls. The first is tested as
 * a pure function and through the component, the second on an inline template that is stepped one
 * frame after each scroll change.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "catalogue/AspectRationCanvasFitter.h"
#include "catalogue/VerticlaScrollBarSizeChanger.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/ScrollRect.h"
#include "tests/support/TestWorld.h"

namespace Gigglewick::Testing {
namespace {

// Parameters are width, height and expected match. The limit is strict: at width 1080, height 2159
// still gives 1, while 2160, exactly twice the width, gives 0.
class CanvasFitterTest : public ::testing::TestWithParam<std::tuple<int, int, float>> {};

TEST_P(CanvasFitterTest, MatchesHeightUpToTwiceAsTallAsWideElseWidth) {
    auto [width, height, match] = GetParam();
    EXPECT_FLOAT_EQ(AspectRationCanvasFitter::MatchFor(width, height), match);

    Engine::Testing::TestWorld world;
    Engine::Screen::SetSize(width, height);
    auto* root = Engine::GameObject::Create("UIRoot");
    auto* scaler = root->AddComponent<Engine::CanvasScaler>();
    // Starts from a value that is neither expected result, so the check below fails if the
    // component leaves the scaler alone.
    scaler->SetMatchWidthOrHeight(0.5f);
    root->AddComponent<AspectRationCanvasFitter>();
    EXPECT_FLOAT_EQ(scaler->MatchWidthOrHeight(), match);
    // The screen size is static and outlives the world, so the usual portrait size is put back for
    // later tests.
    Engine::Screen::SetSize(1080, 1920);
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasFitterTest,
                         ::testing::Values(std::tuple{1080, 1920, 1.0f},
                                           std::tuple{1080, 2159, 1.0f},
                                           std::tuple{1080, 2160, 0.0f},
                                           std::tuple{1080, 2400, 0.0f},
                                           std::tuple{1920, 1080, 1.0f}));

TEST(VerticlaScrollBarSizeChangerTest, BarShrinksToThePaddingOverTheTargetDistance) {
    Engine::Testing::TestWorld world;
    nlohmann::json node = {
        {"name", "Scroll"},
        {"components",
         {{{"type", "RectTransform"}, {"sizeDelta", {600, 1000}}},
          {{"type", "ScrollRect"}, {"content", "Content"}},
          {{"type", "VerticlaScrollBarSizeChanger"},
           {"_targetPosition", 200},
           {"_targetPadding", 50},
           {"_verticalScrollbar", "Bar"}}}},
        {"children",
         {{{"name", "Content"},
           {"components", {{{"type", "RectTransform"}, {"sizeDelta", {600, 3000}}}}}},
          {{"name", "Bar"},
           {"components",
            {{{"type", "RectTransform"},
              {"anchorMin", {1, 0}},
              {"anchorMax", {1, 1}},
              {"sizeDelta", {10, -20}}}}}}}}};
    Engine::TemplateAsset asset{"test/Scroll.json", node};
    Engine::GameObject* scroll = Engine::Prefab::Instantiate(asset, nullptr);
    auto* content = static_cast<Engine::RectTransform*>(&scroll->Find("Content")->GetTransform());
    auto* bar = static_cast<Engine::RectTransform*>(&scroll->Find("Bar")->GetTransform());
    world.Frames(1);
    // The bar stretches vertically, so a size delta of -20 means 10 of padding at each end.
    EXPECT_FLOAT_EQ(bar->OffsetMin().y, 10);
    EXPECT_FLOAT_EQ(bar->OffsetMax().y, -10);

    // Scroll, expected lower offset, expected upper offset. The padding grows from the authored 10
    // to 50 over 200 units: at 100 it is 10 + 40 * 100 / 200 = 30. Beyond 200 it stays at 50, and
    // a negative overscroll stays at 10.
    const std::vector<std::tuple<float, float, float>> cases = {
        {100, 30, -30}, {200, 50, -50}, {600, 50, -50}, {-50, 10, -10}};
    for (auto [y, low, high] : cases) {
        content->SetAnchoredPosition({0, y});
        world.Frames(1);
        EXPECT_FLOAT_EQ(bar->OffsetMin().y, low) << "scrolled " << y;
        EXPECT_FLOAT_EQ(bar->OffsetMax().y, high) << "scrolled " << y;
        // Horizontal placement must not change: the width of 10 is centred on the right edge, so
        // the left side stays at -5.
        EXPECT_FLOAT_EQ(bar->OffsetMin().x, -5);
    }
}

}  // namespace
}  // namespace Gigglewick::Testing
