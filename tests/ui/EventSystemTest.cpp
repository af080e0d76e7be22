/*
 * Checks pointer routing from two sides. Raycast tests build canvases and images, then ask through
 * HitName which graphic lies on top at a screen point, given sort order, sibling order, canvas
 * groups and masks. Pointer tests feed presses and releases into Input and then read what buttons
 * and the DragRecorder received. Injected input is followed by a frame before its effect is read,
 * so the place of each Frames call is part of the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "tests/ui/UiFixture.h"

namespace Engine::Testing {

/// Records the drag events it gets, like a scroll view would.
class DragRecorder : public Component,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
    GW_COMPONENT(DragRecorder, Component)
public:
    void OnBeginDrag(PointerEventData&) override { log.push_back("begin"); }
    // Summed rather than logged, so the result does not depend on how many move events a drag is
    // split into: four moves of 10 and one of 40 both give 40.
    void OnDrag(PointerEventData& e) override { moved += e.delta; }
    void OnEndDrag(PointerEventData&) override { log.push_back("end"); }
    // Holds only begin and end, in order of arrival. A press that never became a drag leaves it
    // empty.
    std::vector<std::string> log;
    Vector2 moved;
};
GW_REGISTER_COMPONENT(DragRecorder)

namespace {

class EventSystemTest : public UiFixture {
protected:
    // The image goes onto a box that is already placed, so pos and size describe the area that
    // takes the pointer. The tests rely on a fresh image being a raycast target.
    Image* MakeImage(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size) {
        RectTransform* rt = MakeBox(name, parent, pos, size);
        return rt->GetGameObject().AddComponent<Image>();
    }
    std::string HitName(Vector2 screen) {
        // A miss becomes the text "none", so it shows up as a readable mismatch and a null graphic
        // is not dereferenced.
        Graphic* g = events->Raycast(screen);
        return g ? g->GetGameObject().Name() : "none";
    }
    // Middle of the 1080 x 1920 screen, in pixels. A box made at {0, 0} on a canvas is centred
    // here: one 200 wide spans x 440 to 640.
    const Vector2 centre{540, 960};
};

// The canvas made first has the higher order, so going by creation order alone would answer Below.
// Lowering Top from 5 to 0 puts it under Bottom's 1 and must count on the next raycast, with no
// frame run in between.
TEST_F(EventSystemTest, HigherSortOrderWinsWhateverTheCreationOrder) {
    GameObject* top = MakeCanvas("Top", 5);
    MakeImage("OnTop", top, {0, 0}, {200, 200});
    GameObject* bottom = MakeCanvas("Bottom", 1);
    MakeImage("Below", bottom, {0, 0}, {200, 200});
    EXPECT_EQ(HitName(centre), "OnTop");
    top->GetComponent<Canvas>()->SetSortOrder(0);
    EXPECT_EQ(HitName(centre), "Below");
}

// Both images cover the same area and both orders are 0, so only the age of the canvases can
// decide.
TEST_F(EventSystemTest, EqualSortOrderPutsTheNewerCanvasOnTop) {
    GameObject* first = MakeCanvas("First", 0);
    MakeImage("Old", first, {0, 0}, {200, 200});
    GameObject* second = MakeCanvas("Second", 0);
    MakeImage("New", second, {0, 0}, {200, 200});
    EXPECT_EQ(HitName(centre), "New");
}

TEST_F(EventSystemTest, LaterSiblingIsOnTopAndSiblingOrderCanChange) {
    GameObject* canvas = MakeCanvas("Canvas");
    // A spans x 440 to 640 and B, moved by 50, spans 490 to 690. The centre is in both, x 450 only
    // in A.
    Image* a = MakeImage("A", canvas, {0, 0}, {200, 200});
    MakeImage("B", canvas, {50, 0}, {200, 200});
    EXPECT_EQ(HitName(centre), "B");
    EXPECT_EQ(HitName({540 - 90, 960}), "A") << "only A covers the left part";
    // Makes A the last child in place of B, so the overlap changes hands while both rectangles
    // stay put.
    a->GetGameObject().SetAsLastSibling();
    EXPECT_EQ(HitName(centre), "A");
}

// Nested is a child of Low but sorts by its own order 10 while the override is on, ahead of Mid's
// 5. With it off, the stored 10 no longer counts and the popup sorts with Low at 0, below Mid.
TEST_F(EventSystemTest, NestedCanvasWithOverrideSortingLeavesItsHostsOrder) {
    GameObject* low = MakeCanvas("Low", 0);
    GameObject* nested = GameObject::Create("Nested", low);
    nested->AddComponent<RectTransform>()->Stretch();
    auto* nestedCanvas = nested->AddComponent<Canvas>();
    nestedCanvas->SetOverrideSorting(true);
    nestedCanvas->SetSortOrder(10);
    MakeImage("Popup", nested, {0, 0}, {200, 200});
    GameObject* mid = MakeCanvas("Mid", 5);
    MakeImage("Screen", mid, {0, 0}, {200, 200});
    EXPECT_EQ(HitName(centre), "Popup");
    nestedCanvas->SetOverrideSorting(false);
    EXPECT_EQ(HitName(centre), "Screen");
}

TEST_F(EventSystemTest, CanvasGroupThatDoesNotBlockRaycastsLetsThePointerThrough) {
    GameObject* canvas = MakeCanvas("Canvas");
    MakeImage("Back", canvas, {0, 0}, {400, 400});
    // Overlay gets a group but no graphic, so it cannot be hit itself; the group matters only for
    // its child Front.
    RectTransform* overlay = MakeBox("Overlay", canvas, {0, 0}, {400, 400});
    auto* group = overlay->GetGameObject().AddComponent<CanvasGroup>();
    MakeImage("Front", &overlay->GetGameObject(), {0, 0}, {200, 200});
    EXPECT_EQ(HitName(centre), "Front");
    group->SetBlocksRaycasts(false);
    EXPECT_EQ(HitName(centre), "Back");
    // A group below that ignores its parents blocks again.
    auto* inner = overlay->GetGameObject().Child(0)->AddComponent<CanvasGroup>();
    // Child 0 of Overlay is Front. With the parents ignored, only inner's own blocking setting
    // counts for it, although the outer group is still set to let the pointer through.
    inner->SetIgnoreParentGroups(true);
    EXPECT_EQ(HitName(centre), "Front");
}

TEST_F(EventSystemTest, NonRaycastTargetAndMaskedPartsAreSkipped) {
    GameObject* canvas = MakeCanvas("Canvas");
    MakeImage("Back", canvas, {0, 0}, {1000, 1000});
    RectTransform* viewport = MakeBox("Viewport", canvas, {0, 0}, {200, 200});
    viewport->GetGameObject().AddComponent<RectMask2D>();
    MakeImage("Content", &viewport->GetGameObject(), {0, 0}, {600, 600});
    EXPECT_EQ(HitName(centre), "Content");
    // Content spans x 240 to 840 but its viewport only 440 to 640. So x 740 is inside the
    // content's rectangle yet outside the clip, and the pointer falls to Back, which spans 40 to
    // 1040.
    EXPECT_EQ(HitName({540 + 200, 960}), "Back") << "content outside the viewport is clipped";

    Image* label = MakeImage("Label", canvas, {0, 0}, {50, 50});
    // Label is the last sibling and covers the centre, so as a raycast target it would be the hit.
    label->SetRaycastTarget(false);
    EXPECT_EQ(HitName(centre), "Content");
}

TEST_F(EventSystemTest, MaskGraphicCatchesThePointerEvenWhenHidden) {
    GameObject* canvas = MakeCanvas("Canvas");
    MakeImage("Back", canvas, {0, 0}, {1000, 1000});
    Image* frame = MakeImage("Frame", canvas, {0, 0}, {200, 200});
    frame->GetGameObject().AddComponent<Mask>()->SetShowMaskGraphic(false);
    MakeImage("Inside", &frame->GetGameObject(), {0, 0}, {600, 600});
    EXPECT_EQ(HitName(centre), "Inside");
    // x 690 is within Inside (240 to 840) but past Frame's right edge at 640. Frame's own graphic
    // is hidden, yet its rectangle still limits where its children can be hit.
    EXPECT_EQ(HitName({540 + 150, 960}), "Back");
}

TEST_F(EventSystemTest, TapClicksAButtonAndListenersCanAllBeRemoved) {
    GameObject* canvas = MakeCanvas("Canvas");
    Image* image = MakeImage("Button", canvas, {0, 0}, {200, 100});
    auto* button = image->GetGameObject().AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    button->onClick.Add([&] { ++clicks; });
    Tap(centre);
    EXPECT_EQ(clicks, 2);
    // The count staying at 2 after another tap shows that both listeners were dropped, not just
    // one.
    button->onClick.Clear();
    Tap(centre);
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, ClickNeedsPressAndReleaseOnTheSameObject) {
    GameObject* canvas = MakeCanvas("Canvas");
    auto* a = MakeImage("A", canvas, {-300, 0}, {200, 200})->GetGameObject().AddComponent<Button>();
    auto* b = MakeImage("B", canvas, {300, 0}, {200, 200})->GetGameObject().AddComponent<Button>();
    int clicksA = 0, clicksB = 0;
    a->onClick.Add([&] { ++clicksA; });
    b->onClick.Add([&] { ++clicksB; });
    // A spans x 140 to 340 and B 740 to 940, so the press lands in A and the release in B. The
    // frame between them lets the press be handled on its own before the release arrives.
    Input::InjectPointerDown({240, 960});
    world->Frames(1);
    Input::InjectPointerUp({840, 960});
    world->Frames(1);
    EXPECT_EQ(clicksA, 0);
    EXPECT_EQ(clicksB, 0);
}

TEST_F(EventSystemTest, NonInteractableButtonOrGroupDoesNotClick) {
    GameObject* canvas = MakeCanvas("Canvas");
    auto* button =
        MakeImage("Button", canvas, {0, 0}, {200, 100})->GetGameObject().AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    button->SetInteractable(false);
    Tap(centre);
    EXPECT_EQ(clicks, 0);
    // Restored first, so that the next tap can be stopped only by the group on the canvas.
    button->SetInteractable(true);
    auto* group = canvas->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    // The button's own flag is true again; IsInteractable also takes the groups above it into
    // account.
    EXPECT_FALSE(button->IsInteractable());
    Tap(centre);
    EXPECT_EQ(clicks, 0);
    group->SetInteractable(true);
    Tap(centre);
    // Exactly one click shows that the two blocked taps were dropped rather than saved up.
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, DragPastThresholdGoesToTheDragHandlerAboveAndCancelsTheClick) {
    GameObject* canvas = MakeCanvas("Canvas");
    RectTransform* list = MakeBox("List", canvas, {0, 0}, {600, 600});
    // List handles drags but has no graphic. The press lands on its child Item, and the drag has
    // to climb from there to reach the recorder.
    auto* recorder = list->GetGameObject().AddComponent<DragRecorder>();
    auto* button = MakeImage("Item", &list->GetGameObject(), {0, 0}, {200, 100})
                       ->GetGameObject()
                       .AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });

    // Under the threshold: still a click, no drag.
    Drag(centre, centre + Vector2{0, 9}, 3);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(recorder->log.empty());

    // This gesture goes past the threshold. The count stays at the 1 of the first gesture, and the
    // log holds one begin and one end however many moves lie between.
    Drag(centre, centre + Vector2{0, 40}, 4);
    EXPECT_EQ(clicks, 1) << "the drag cancelled the click";
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"begin", "end"}));
    EXPECT_NEAR(recorder->moved.y, 40, 0.01f) << "the move that crossed the threshold counts too";
    EXPECT_FALSE(button->IsPressed()) << "the button let go when the drag started";
}

TEST_F(EventSystemTest, ThresholdScalesWithScreenDensity) {
    Screen::SetDensityScale(3);
    // 30 at a scale of 3 is 10 per unit of scale, which fits the drag test, where 9 still counted
    // as a click and 40 as a drag.
    EXPECT_FLOAT_EQ(events->DragThreshold(), 30);
}

TEST_F(EventSystemTest, ButtonTintsItsGraphicWhilePressed) {
    GameObject* canvas = MakeCanvas("Canvas");
    Image* image = MakeImage("Button", canvas, {0, 0}, {200, 100});
    auto* button = image->GetGameObject().AddComponent<Button>();
    ColorBlock colors;
    // Without a fade the tint has its final value after one frame and can be compared exactly.
    colors.fadeDuration = 0;
    colors.pressedColor = {0.5f, 0.5f, 0.5f, 1};
    colors.disabledColor = {1, 1, 1, 0.25f};
    button->SetColors(colors);
    Input::InjectPointerDown(centre);
    world->Frames(1);
    EXPECT_EQ(image->TintColor(), (Color{0.5f, 0.5f, 0.5f, 1}));
    Input::InjectPointerUp(centre);
    world->Frames(1);
    // The pointer is still over the button after the release, so it turns highlighted, not normal.
    // That colour was not set here and keeps the ColorBlock's default.
    EXPECT_EQ(image->TintColor(), colors.highlightedColor);
    button->SetInteractable(false);
    // Read without running a frame: with no fade, disabling changes the tint at once.
    EXPECT_EQ(image->TintColor(), (Color{1, 1, 1, 0.25f}));
}

TEST_F(EventSystemTest, TouchModeLeavesNoHoverAfterTheFingerLifts) {
    GameObject* canvas = MakeCanvas("Canvas");
    Image* image = MakeImage("Button", canvas, {0, 0}, {200, 100});
    auto* button = image->GetGameObject().AddComponent<Button>();
    Tap(centre);
    EXPECT_EQ(button->CurrentState(), Selectable::State::Highlighted) << "a mouse stays over it";
    // The same tap on the same button now ends in Normal, since a lifted finger points at nothing
    // while a mouse rests where it clicked.
    events->SetTouchMode(true);
    Tap(centre);
    EXPECT_EQ(button->CurrentState(), Selectable::State::Normal);
}

TEST_F(EventSystemTest, BackKeyAndPointerEdgesLastOneFrame) {
    // An injected key press covers two frames, down in the first and up in the second, without a
    // separate release. A pointer press stays held until InjectPointerUp.
    Input::InjectKeyPress(KeyCode::Escape);
    Input::InjectPointerDown({10, 10});
    world->Frames(1);
    EXPECT_TRUE(Input::BackKeyDown());
    EXPECT_TRUE(Input::PointerDown());
    EXPECT_TRUE(Input::PointerHeld());
    // The down edges must be gone one frame later, or a caller polling them would act twice on one
    // press. Held is a state, not an edge, and stays true.
    world->Frames(1);
    EXPECT_FALSE(Input::BackKeyDown());
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::PointerDown());
    EXPECT_TRUE(Input::PointerHeld());
    Input::InjectPointerUp({10, 10});
    world->Frames(1);
    EXPECT_TRUE(Input::PointerUp());
    EXPECT_FALSE(Input::PointerHeld());
}

}  // namespace
}  // namespace Engine::Testing
