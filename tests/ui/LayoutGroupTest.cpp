/*
 * Runs layout groups over a 600 x 400 panel and compares where the children end up with
 * hand-worked numbers. A test adds a group to the panel, sets it up, adds children and calls
 * Layout, which rebuilds the canvas at once; Placed then gives a child's distance from the panel's
 * top-left corner. After settings change, Layout is called again before the next comparison. The
 * fitter test runs frames instead and leaves the work to the regular layout pass.
 */
#include <gtest/gtest.h>

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/ui/UiFixture.h"

namespace Engine::Testing {
namespace {

class LayoutGroupTest : public UiFixture {
protected:
    void SetUp() override {
        // The fixture has to be up before MakeCanvas is used, and the panel needs the canvas as
        // its parent.
        UiFixture::SetUp();
        canvas = MakeCanvas("Canvas");
        // A 600 x 400 panel whose top-left corner is at (0, 0) of its own rectangle space.
        panel = MakeRect("Panel", canvas, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {600, 400});
    }
    // The size matters only where the group does not control it: a grid replaces {10, 10} by its
    // cell size, a group without child control keeps it. The centred anchors and pivot are only a
    // start, as Placed works from the final local position.
    RectTransform* AddChild(const std::string& name, Vector2 size) {
        return MakeRect(name, &panel->GetGameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                        {0, 0}, size);
    }
    /// The child's rectangle in the panel's terms: left and top edge distances, size.
    static Rect Placed(const RectTransform& parent, const RectTransform& child) {
        const Rect pr = parent.GetRect();
        const Rect cr = child.GetRect();
        const Vector3 lp = child.LocalPosition();
        // Local positions run from pivot to pivot with y up, so the child's rectangle is added to
        // reach its edges. For a 100 x 50 child with a centred pivot at (65, -50): left = 65 - 50
        // - 0 = 15, top = (-400 + 400) - (-50 - 25 + 50) = 25.
        const float left = lp.x + cr.x - pr.x;
        const float top = (pr.y + pr.h) - (lp.y + cr.y + cr.h);
        return {left, top, cr.w, cr.h};
    }
    void Layout() { LayoutRebuilder::Rebuild(*canvas); }

    GameObject* canvas = nullptr;
    RectTransform* panel = nullptr;
};

TEST_F(LayoutGroupTest, GridWithFixedColumnsAndPaddingFillsRowsFromTheTopLeft) {
    auto* grid = panel->GetGameObject().AddComponent<GridLayoutGroup>();
    grid->SetCellSize({100, 50});
    grid->SetSpacing({10, 20});
    // The order is left, right, top, bottom, as the preferred sizes below show: 15 + 5 goes into
    // the width and 25 into the height.
    grid->SetPadding({15, 5, 25, 0});
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(3);
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 7; ++i) {
        cells.push_back(AddChild("Cell" + std::to_string(i), {10, 10}));
    }
    Layout();
    // Columns step by 100 + 10 and rows by 50 + 20. Cell 2 is at x = 15 + 2 * 110 = 235, cell 3
    // starts the second row at y = 25 + 70 = 95, and cell 6 is alone in the third at 25 + 140 =
    // 165.
    EXPECT_EQ(Placed(*panel, *cells[0]), (Rect{15, 25, 100, 50}));
    EXPECT_EQ(Placed(*panel, *cells[2]), (Rect{235, 25, 100, 50}));
    EXPECT_EQ(Placed(*panel, *cells[3]), (Rect{15, 95, 100, 50}));
    EXPECT_EQ(Placed(*panel, *cells[6]), (Rect{15, 165, 100, 50}));
    // Three rows: what a fitter reads.
    EXPECT_FLOAT_EQ(grid->PreferredHeight(), 25 + 3 * 50 + 2 * 20);
    EXPECT_FLOAT_EQ(grid->PreferredWidth(), 15 + 5 + 3 * 100 + 2 * 10);

    // Centred alignment moves the whole block; a lower-right start corner mirrors the order.
    grid->SetChildAlignment(TextAnchor::UpperCenter);
    Layout();
    // The block is 3 * 100 + 2 * 10 = 320 wide and the inner width 600 - 20 = 580. Half of the
    // spare 260 goes to the left: 15 + 130 = 145.
    const float blockLeft = 15 + (600 - 20 - 320) / 2.0f;
    EXPECT_EQ(Placed(*panel, *cells[0]), (Rect{blockLeft, 25, 100, 50}));
    grid->SetChildAlignment(TextAnchor::UpperLeft);
    // The alignment was put back first, so only the corner differs. The first child now takes the
    // last column and the last row, with the block itself unmoved.
    grid->SetStartCorner(GridLayoutGroup::Corner::LowerRight);
    Layout();
    EXPECT_EQ(Placed(*panel, *cells[0]), (Rect{235, 165, 100, 50}));
}

TEST_F(LayoutGroupTest, InactiveAndIgnoredChildrenTakeNoCell) {
    auto* grid = panel->GetGameObject().AddComponent<GridLayoutGroup>();
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(2);
    RectTransform* a = AddChild("A", {1, 1});
    RectTransform* hidden = AddChild("Hidden", {1, 1});
    RectTransform* ignored = AddChild("Ignored", {30, 30});
    RectTransform* b = AddChild("B", {1, 1});
    hidden->GetGameObject().SetActive(false);
    ignored->GetGameObject().AddComponent<LayoutElement>()->SetIgnoreLayout(true);
    Layout();
    EXPECT_EQ(Placed(*panel, *a).x, 0);
    // B is fourth in the hierarchy but second among the children that count, so it gets the second
    // column. The 100 is the grid's default cell width without spacing, as this test sets neither.
    EXPECT_EQ(Placed(*panel, *b).x, 100);
    // Left out of the grid, the child also keeps its own size instead of the cell's.
    EXPECT_EQ(ignored->Size(), (Vector2{30, 30}));
}

TEST_F(LayoutGroupTest, VerticalGroupWithChildControlSharesHeightByMinPreferredAndFlexible) {
    auto* group = panel->GetGameObject().AddComponent<VerticalLayoutGroup>();
    group->SetPadding({10, 10, 20, 20});
    group->SetSpacing(10);
    // Width comes first, then height, here and in the force expand call.
    group->SetChildControl(true, true);
    group->SetChildForceExpand(true, false);
    RectTransform* header = AddChild("Header", {0, 0});
    auto* headerElement = header->GetGameObject().AddComponent<LayoutElement>();
    headerElement->SetMinHeight(40);
    headerElement->SetPreferredHeight(60);
    RectTransform* body = AddChild("Body", {0, 0});
    auto* bodyElement = body->GetGameObject().AddComponent<LayoutElement>();
    // No minimum is set here or on the footer, so both count as 0 when room is short.
    bodyElement->SetPreferredHeight(100);
    bodyElement->SetFlexibleHeight(1);
    RectTransform* footer = AddChild("Footer", {0, 0});
    footer->GetGameObject().AddComponent<LayoutElement>()->SetPreferredHeight(50);
    Layout();
    // Inner height 360; preferred total 60 + 100 + 50 + 2 * 10 = 230; the surplus 130 goes
    // to the only flexible child. Widths fill the inner 580 (force expand).
    EXPECT_EQ(Placed(*panel, *header), (Rect{10, 20, 580, 60}));
    // 20 + 60 + 10 = 90, with height 100 + 130 = 230. The footer follows at 90 + 230 + 10 = 330
    // and ends at 380, which leaves the bottom padding of 20.
    EXPECT_EQ(Placed(*panel, *body), (Rect{10, 90, 580, 230}));
    EXPECT_EQ(Placed(*panel, *footer), (Rect{10, 330, 580, 50}));

    // Too little room: children shrink from preferred toward minimum together.
    // Minimum total 40 + 20 spacing + 40 padding = 100, preferred 270: halfway is 185.
    panel->SetSizeDelta({600, 185});
    Layout();
    // Halfway from minimum to preferred: the header between 40 and 60 gets 50, the body between 0
    // and 100 gets 50, the footer between 0 and 50 gets 25. That is 125, and 60 of spacing and
    // padding makes 185.
    EXPECT_NEAR(Placed(*panel, *header).h, 50, 0.01f);
    EXPECT_NEAR(Placed(*panel, *body).h, 50, 0.01f);
    EXPECT_NEAR(Placed(*panel, *footer).h, 25, 0.01f);
}

TEST_F(LayoutGroupTest, WithoutChildControlChildrenKeepTheirSizeAndAreAligned) {
    auto* group = panel->GetGameObject().AddComponent<HorizontalLayoutGroup>();
    group->SetChildControl(false, false);
    group->SetChildForceExpand(false, false);
    group->SetSpacing(5);
    group->SetChildAlignment(TextAnchor::MiddleRight);
    RectTransform* a = AddChild("A", {100, 40});
    RectTransform* b = AddChild("B", {50, 80});
    Layout();
    // The row is 100 + 5 + 50 = 155 wide, so it starts at 600 - 155 = 445 and B at 445 + 105 =
    // 550. Each child is centred by its own height: (400 - 40) / 2 = 180 and (400 - 80) / 2 = 160.
    EXPECT_EQ(Placed(*panel, *a), (Rect{445, 180, 100, 40}));
    EXPECT_EQ(Placed(*panel, *b), (Rect{550, 160, 50, 80}));
}

TEST_F(LayoutGroupTest, ContentSizeFitterWrapsAGroupsPreferredSize) {
    auto* group = panel->GetGameObject().AddComponent<VerticalLayoutGroup>();
    group->SetChildControl(false, false);
    group->SetChildForceExpand(false, false);
    group->SetPadding({0, 0, 10, 10});
    auto* fitter = panel->GetGameObject().AddComponent<ContentSizeFitter>();
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    for (int i = 0; i < 4; ++i) {
        AddChild("Row" + std::to_string(i), {100, 100});
    }
    world->Frames(1);  // the renderer's layout pass runs every frame
    // Four rows of 100 plus 10 + 10 of padding replace the authored height of 400.
    EXPECT_FLOAT_EQ(panel->Size().y, 420);
    // Adding a child is enough to grow the panel on the next frame, with no explicit rebuild.
    AddChild("Row4", {100, 100});
    world->Frames(1);
    EXPECT_FLOAT_EQ(panel->Size().y, 520);
}

}  // namespace
}  // namespace Engine::Testing
