/*
 * Checks that a SafeArea moves its rectangle's anchors in from the screen edges by the insets, as
 * fractions of the screen size, and reports the bottom inset after a change. The screen's size and
 * insets are static state, so the tests put them back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/SafeArea.h"
#include "tests/ui/UiFixture.h"

namespace Engine::Testing {
namespace {

class SafeAreaTest : public UiFixture {
protected:
    void TearDown() override {
        // Cleared here so the insets do not reach the next test.
        Screen::SetSafeAreaInsets({});
        UiFixture::TearDown();
    }
};

TEST_F(SafeAreaTest, FollowsTheInsetsAndTheScreenAndReportsTheBottomInsetOnEachChange) {
    // Insets are given as top, bottom, left, right.
    Screen::SetSafeAreaInsets({96, 48, 0, 0});
    GameObject* canvas = MakeCanvas("Canvas");
    RectTransform* rect = MakeRect("Safe", canvas, {0, 0}, {1, 1}, {0.5f, 1}, {0, 0}, {0, -100});
    auto* area = rect->GetGameObject().AddComponent<SafeArea>();
    // Applied on waking, before anyone listens.
    EXPECT_FLOAT_EQ(rect->AnchorMin().y, 48.0f / 1920);
    EXPECT_FLOAT_EQ(rect->AnchorMax().y, 1 - 96.0f / 1920);
    std::vector<float> reports;
    area->Refreshed.Add([&](float size) { reports.push_back(size); });

    world->Frames(2);
    EXPECT_TRUE(reports.empty());  // nothing changed
    Screen::SetSafeAreaInsets({0, 120, 30, 60});
    world->Frames(1);
    EXPECT_EQ(reports, std::vector<float>{120});
    EXPECT_FLOAT_EQ(rect->AnchorMin().x, 30.0f / 1080);
    EXPECT_FLOAT_EQ(rect->AnchorMax().x, 1 - 60.0f / 1080);
    EXPECT_FLOAT_EQ(rect->AnchorMax().y, 1);
    // The offsets stay as authored: another component may shorten the rectangle.
    EXPECT_EQ(rect->SizeDelta().y, -100);

    Screen::SetSize(540, 960);
    world->Frames(1);
    // The inset is still 120, but on a screen 960 high the anchor doubles from 0.0625 to 0.125, so
    // the listener is told again.
    EXPECT_EQ(reports, (std::vector<float>{120, 120}));
    EXPECT_FLOAT_EQ(rect->AnchorMin().y, 120.0f / 960);
    Screen::SetSize(1080, 1920);
}

TEST_F(SafeAreaTest, InsetsLargerThanTheScreenAreClampedSoTheAreaNeverTurnsInsideOut) {
    struct Case {
        ScreenInsets set, read;
    };
    // The first side of a pair is clamped to the screen and the second gets what remains: 1920 -
    // 1000 = 920, 1080 - 700 = 380. Negative insets become 0.
    for (const Case& c :
         {Case{{2000, 10, 0, 0}, {1920, 0, 0, 0}}, Case{{1000, 1000, 0, 0}, {1000, 920, 0, 0}},
          Case{{-5, 40, 700, 700}, {0, 40, 700, 380}}}) {
        Screen::SetSafeAreaInsets(c.set);
        EXPECT_EQ(Screen::SafeAreaInsets(), c.read) << c.set.top << "," << c.set.bottom;
    }
}

}  // namespace
}  // namespace Engine::Testing
