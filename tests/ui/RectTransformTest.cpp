/*
 * Checks the arithmetic that turns anchors, pivot, anchored position and size delta into
 * rectangles, on a 1080 x 1920 screen unless a test resizes it. The parameterised AnchorLayout
 * suite compares world corners with expected screen bounds, case by case. The tests after it cover
 * offsets, a parent's resize, reparenting and canvas scaling, where several properties have to
 * stay in step with each other.
 */
#include <gtest/gtest.h>

#include <array>

#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiQuery.h"
#include "tests/ui/UiFixture.h"

namespace Engine::Testing {
namespace {

using RectTransformTest = UiFixture;

::testing::AssertionResult SameRect(Rect actual, Rect expected) {
    // Wide enough for float rounding along the transform chain, far too small to hide a wrong
    // anchor. A NaN fails too, since it is not less than anything.
    const float eps = 0.01f;
    if (std::fabs(actual.x - expected.x) < eps && std::fabs(actual.y - expected.y) < eps &&
        std::fabs(actual.w - expected.w) < eps && std::fabs(actual.h - expected.h) < eps) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "got {" << actual.x << ", " << actual.y << ", " << actual.w << ", " << actual.h
           << "}, expected {" << expected.x << ", " << expected.y << ", " << expected.w << ", "
           << expected.h << "}";
}

// One row of the table. position runs from the anchors to the pivot. sizeDelta is added to the
// span between the anchors, so it is the plain size where they coincide and a difference where
// they are apart: 1000 - 20 = 980 wide in the first case.
struct AnchorCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Rect screen;  // expected screen bounds: pixels, top-left origin
};

// WithParamInterface adds GetParam to an ordinary fixture, so the cases can use the canvas and box
// helpers as well.
class AnchorLayout : public UiFixture, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(AnchorLayout, LandsOnScreenWhereAnchorsAndPivotSay) {
    const AnchorCase& c = GetParam();
    GameObject* canvas = MakeCanvas("Canvas");
    // A 1000 x 800 panel in the middle of the screen, so anchors of the child are relative to
    // it rather than to the screen.
    RectTransform* panel = MakeBox("Panel", canvas, {0, 0}, {1000, 800});
    RectTransform* rt = MakeRect("Child", &panel->GetGameObject(), c.anchorMin, c.anchorMax,
                                 c.pivot, c.position, c.sizeDelta);
    // Corner 0 is bottom-left, 1 top-left and 2 top-right. In the bottom-right case the panel ends
    // at (1040, 1360) counted from the top, the pivot sits 5 in from both edges, and a 100 x 50
    // box therefore starts at (935, 1305).
    std::array<Vector3, 4> corners;
    rt->GetWorldCorners(corners);
    // World y points up from the screen's bottom.
    const Rect screen{corners[0].x, 1920 - corners[1].y, corners[2].x - corners[0].x,
                      corners[1].y - corners[0].y};
    EXPECT_TRUE(SameRect(screen, c.screen)) << c.name;
}

// The panel spans x 40..1040, y (top-down) 560..1360.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnchorLayout,
    ::testing::Values(
        AnchorCase{"stretch with offsets",
                   {0, 0},
                   {1, 1},
                   {0.5f, 0.5f},
                   {0, 0},
                   {-20, -40},
                   {50, 580, 980, 760}},
        AnchorCase{"top-left corner, pivot top-left",
                   {0, 1},
                   {0, 1},
                   {0, 1},
                   {10, -20},
                   {200, 100},
                   {50, 580, 200, 100}},
        AnchorCase{"bottom-right corner, pivot bottom-right",
                   {1, 0},
                   {1, 0},
                   {1, 0},
                   {-5, 5},
                   {100, 50},
                   {935, 1305, 100, 50}},
        AnchorCase{
            "top stretch band", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 120}, {40, 560, 1000, 120}},
        AnchorCase{"centre, pivot bottom-left",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0, 0},
                   {0, 0},
                   {100, 100},
                   {540, 860, 100, 100}}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "centre, pivot bottom-left"
        // becomes "centre__pivot_bottom_left". Names must still differ after the replacement,
        // which matters when a case is added.
        std::string n = info.param.name;
        for (char& ch : n) {
            // The cast keeps the call defined, as isalnum must not be given a negative char.
            if (!std::isalnum(static_cast<unsigned char>(ch))) {
                ch = '_';
            }
        }
        return n;
    });

TEST_F(RectTransformTest, OffsetsAndSizeDeltaAgree) {
    GameObject* canvas = MakeCanvas("Canvas");
    RectTransform* rt = MakeRect("R", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    // Stretched over the 1080 x 1920 canvas: width 1080 - 10 - 30 = 1040, height 1920 - 20 - 40 =
    // 1860. The rectangle is relative to the centred pivot, hence -520 and -930.
    EXPECT_TRUE(SameRect(rt->GetRect(), {-520, -930, 1040, 1860}));
    EXPECT_EQ(rt->OffsetMin(), (Vector2{10, 20}));
    EXPECT_EQ(rt->OffsetMax(), (Vector2{-30, -40}));
    // The centred pivot moves by the mean of the two offsets: (10 - 30) / 2 and (20 - 40) / 2.
    EXPECT_EQ(rt->AnchoredPosition(), (Vector2{-10, -10}));
}

TEST_F(RectTransformTest, ChildFollowsParentResizeAndVersionOnlyMovesOnChange) {
    GameObject* canvas = MakeCanvas("Canvas");
    RectTransform* parent = MakeBox("P", canvas, {0, 0}, {400, 400});
    RectTransform* child =
        MakeRect("C", &parent->GetGameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -100});
    EXPECT_EQ(child->Size(), (Vector2{300, 300}));
    // Later checks ask only whether the number differs from this one, not by how much.
    const unsigned v = child->RectVersion();
    EXPECT_EQ(child->RectVersion(), v) << "reading again changes nothing";
    parent->SetSizeDelta({400, 400});  // same value
    EXPECT_EQ(child->RectVersion(), v);
    parent->SetSizeDelta({600, 200});
    // The child is 100 smaller than its parent on both axes: 600 - 100 and 200 - 100. Its version
    // must move although nothing was set on the child itself.
    EXPECT_EQ(child->Size(), (Vector2{500, 100}));
    EXPECT_NE(child->RectVersion(), v);
}

TEST_F(RectTransformTest, ReparentingKeepsWorldPosition) {
    GameObject* canvas = MakeCanvas("Canvas");
    RectTransform* a = MakeBox("A", canvas, {-200, 0}, {100, 100});
    RectTransform* b = MakeBox("B", canvas, {300, 300}, {100, 100});
    RectTransform* item = MakeBox("Item", &a->GetGameObject(), {10, 10}, {20, 20});
    const Vector2 before = *UiQuery::ScreenCentre(item->GetGameObject());
    item->GetGameObject().SetParent(&b->GetGameObject());
    const Vector2 after = *UiQuery::ScreenCentre(item->GetGameObject());
    EXPECT_NEAR(before.x, after.x, 0.01f);
    EXPECT_NEAR(before.y, after.y, 0.01f);
    // Item is at (-200 + 10, 0 + 10) = (-190, 10) from the canvas centre. Seen from B at (300,
    // 300) that is (-490, -290), so the anchored position is rewritten to hold the item in place.
    EXPECT_EQ(item->AnchoredPosition(), (Vector2{-490, -290}));
}

TEST_F(RectTransformTest, ScalerMatchesWidthOrHeight) {
    Screen::SetSize(540, 1200);
    GameObject* canvas = MakeCanvas("Canvas");
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    Canvas::UpdateRootCanvases();
    auto* canvasRect = dynamic_cast<RectTransform*>(&canvas->GetTransform());
    // Matching the width gives 540 / 1080 = 0.5, and the canvas measures 540 / 0.5 by 1200 / 0.5
    // in its own units.
    EXPECT_NEAR(scaler->ScaleFactor(), 0.5f, 1e-5f);
    EXPECT_NEAR(canvasRect->Size().x, 1080, 0.01f);
    EXPECT_NEAR(canvasRect->Size().y, 2400, 0.01f);
    // Matching the height instead gives 1200 / 1920 = 0.625.
    scaler->SetMatchWidthOrHeight(1);
    EXPECT_NEAR(scaler->ScaleFactor(), 0.625f, 1e-5f);
    scaler->SetMatchWidthOrHeight(0.5f);
    // Halfway, the two factors are blended as a geometric mean, about 0.559, not as the plain
    // average of 0.5625.
    EXPECT_NEAR(scaler->ScaleFactor(), std::sqrt(0.5f * 0.625f), 1e-5f);
    Canvas::UpdateRootCanvases();
    // A full-screen child still covers the screen exactly.
    RectTransform* full = MakeRect("Full", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    std::array<Vector3, 4> c;
    full->GetWorldCorners(c);
    EXPECT_NEAR(c[0].x, 0, 0.01f);
    EXPECT_NEAR(c[2].x, 540, 0.01f);
    EXPECT_NEAR(c[2].y, 1200, 0.01f);
}

}  // namespace
}  // namespace Engine::Testing
