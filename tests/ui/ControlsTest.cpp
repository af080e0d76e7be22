/*
 * Builds small UI trees and works scroll views, sliders and dropdowns through injected pointer,
 * wheel and key input, as a player would. Injected input is handled when world->Frames runs, so
 * tests inject, run a frame and then read the control, while many setters are checked at once.
 * Pointer positions are screen pixels with y growing downwards, but anchored positions grow
 * upwards: a drag of -200 raises the content's y by 200. One canvas unit is one pixel in these
 * layouts.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiQuery.h"
#include "tests/ui/UiFixture.h"

namespace Engine::Testing {

/// Counts the back presses that reach a component's Update, as a screen's would.
class BackCounter : public Component {
    GW_COMPONENT(BackCounter, Component)
public:
    // seen is used unchecked, so it has to be set before the component's first frame.
    void Update() override { *seen += Input::BackKeyDown() ? 1 : 0; }
    int* seen = nullptr;
};
GW_REGISTER_COMPONENT(BackCounter)

namespace {

class ControlsTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = MakeCanvas("Canvas");
    }
    // Dereferences the result unchecked, so the object must have a centre on screen.
    Vector2 Centre(const GameObject& go) { return *UiQuery::ScreenCentre(go); }
    GameObject* canvas = nullptr;
};

// A 400 x 400 viewport in the middle of the screen with 1200-tall content pinned to its top.
class ScrollRectTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        RectTransform* view = MakeBox("Scroll View", canvas, {0, 0}, {400, 400});
        view->GetGameObject().AddComponent<Image>();
        view->GetGameObject().AddComponent<RectMask2D>();
        // Anchored and pivoted at the top edge, so y is 0 at the top and grows as the content
        // scrolls up. The range is 1200 - 400 = 800.
        content = MakeRect("Content", &view->GetGameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0},
                           {0, 1200});
        scroll = view->GetGameObject().AddComponent<ScrollRect>();
        scroll->SetContent(content);
        scroll->SetHorizontal(false);
        // The content's middle lies 600 below its top and the item 400 above that. It is thus
        // centred 200 below the top, in the middle of the view, where the drags start.
        button = MakeBox("Item", &content->GetGameObject(), {0, 400}, {300, 100})
                     ->GetGameObject()
                     .AddComponent<Image>()
                     ->GetGameObject()
                     .AddComponent<Button>();
        button->onClick.Add([this] { ++clicks; });
        world->Frames(1);
    }
    float Y() const { return content->AnchoredPosition().y; }

    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    Button* button = nullptr;
    int clicks = 0;
    const Vector2 centre{540, 960};
};

TEST_F(ScrollRectTest, DragOnAButtonScrollsInsteadOfClicking) {
    // Without inertia the content stays where the finger left it, so the distance can be checked
    // exactly.
    scroll->SetInertia(false);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1) << "starts at the top";
    Drag(centre, centre + Vector2{0, -200}, 10);  // finger up: content moves up
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(Y(), 200, 0.01f);
    // The position runs from 1 at the top to 0 at the bottom: 200 of the 800 range leaves 0.75.
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1 - 200.0f / 800.0f, 1e-4f);
    // The button has moved with the content, so its centre is looked up again instead of tapping
    // the old spot.
    Tap(Centre(button->GetGameObject()));
    EXPECT_EQ(clicks, 1) << "a tap still clicks";
}

TEST_F(ScrollRectTest, InertiaCarriesOnAndDecelerates) {
    Drag(centre, centre + Vector2{0, -150}, 5);
    const float released = Y();
    const float speed = scroll->Velocity().y;
    EXPECT_GT(speed, 0);
    world->Frames(10);
    EXPECT_GT(Y(), released);
    EXPECT_LT(scroll->Velocity().y, speed);
    world->Seconds(5);
    // An exact zero: the speed has to be cut off at some point, not just shrink for ever.
    EXPECT_EQ(scroll->Velocity().y, 0) << "comes to rest";
    scroll->SetInertia(false);
    const float rest = Y();
    Drag(centre, centre + Vector2{0, -50}, 5);
    world->Frames(10);
    // With inertia off, the ten frames after the release add nothing to the 50 dragged.
    EXPECT_NEAR(Y(), rest + 50, 0.01f);
}

TEST_F(ScrollRectTest, ElasticEdgeResistsAndSpringsBack) {
    Drag(centre, centre + Vector2{0, 300}, 10);  // pull down past the top
    const float pulled = Y();
    EXPECT_LT(pulled, 0) << "moved past the edge";
    EXPECT_GT(pulled, -300) << "but less than the finger did";
    // The movement type is left at its default here, which lets the content past the edge and then
    // brings it back.
    world->Seconds(1.5);
    EXPECT_NEAR(Y(), 0, 0.5f);
}

TEST_F(ScrollRectTest, ClampedStopsAtTheEdgeAndNormalizedPositionRoundTrips) {
    scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    Drag(centre, centre + Vector2{0, 300}, 10);
    EXPECT_NEAR(Y(), 0, 0.01f);
    // Takes effect at once, without a frame. 0.25 below gives (1 - 0.25) * 800 = 600.
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(Y(), 800, 0.01f) << "the bottom of the content at the bottom of the view";
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(Y(), 600, 0.01f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.25f, 1e-4f);
    // From 600 this asks for 1600, and the clamp stops it at 800.
    Drag(centre, centre + Vector2{0, -1000}, 10);
    EXPECT_NEAR(Y(), 800, 0.01f);
}

TEST_F(ScrollRectTest, TheWheelScrollsANotchAtATimeWithinTheDragRules) {
    scroll->SetScrollSensitivity(100);
    // The wheel event carries its own position, so no pointer has to be moved there first.
    auto wheel = [&](float notches, Vector2 at) {
        Input::InjectScroll(at, notches);
        world->Frames(1);
    };
    // Two notches at a sensitivity of 100 move the content by 200. The half notch back takes off
    // 50.
    wheel(2, centre);
    EXPECT_NEAR(Y(), 200, 0.01f) << "towards the end: the content goes up";
    wheel(-0.5f, centre);
    EXPECT_NEAR(Y(), 150, 0.01f);
    wheel(3, {20, 20});
    EXPECT_NEAR(Y(), 150, 0.01f) << "outside the view the wheel does nothing";

    // Elastic: past the end by the rubber's measure, then back.
    wheel(10, centre);
    EXPECT_GT(Y(), 800) << "pulled past the end";
    EXPECT_LT(Y(), 800 + 400) << "by less than the wheel asked";
    world->Seconds(1.5);
    EXPECT_NEAR(Y(), 800, 0.5f);

    scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    // Asks for 800 - 2000 = -1200, far above the top.
    wheel(-20, centre);
    EXPECT_NEAR(Y(), 0, 0.01f) << "clamped at the top";
}

TEST_F(ScrollRectTest, ValueChangedReportsMoves) {
    std::vector<Vector2> seen;
    scroll->onValueChanged.Add([&](Vector2 p) { seen.push_back(p); });
    // Frames in which nothing moves must not raise the event.
    world->Frames(2);
    EXPECT_TRUE(seen.empty());
    scroll->SetVerticalNormalizedPosition(0.5f);
    world->Frames(1);
    // An assert, not an expect, because the next line reads seen[0].
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NEAR(seen[0].y, 0.5f, 1e-4f);
}

TEST_F(ScrollRectTest, VerticalScrollbarFollowsTheContentAndDrivesIt) {
    RectTransform* track = MakeRect("Scrollbar", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                    {220, 0}, {20, 400});
    auto* bar = track->GetGameObject().AddComponent<Scrollbar>();
    // Puts value 1 at the top of the track, which matches the scroll position being 1 at the top
    // of the content.
    bar->SetDirection(Scrollbar::Direction::BottomToTop);
    // The handle has no size of its own beyond its anchors, so the bar can place and size it by
    // moving them.
    RectTransform* handle =
        MakeRect("Handle", &track->GetGameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    handle->GetGameObject().AddComponent<Image>();
    bar->SetHandleRect(handle);
    scroll->SetVerticalScrollbar(bar);
    // Linking the bar fills it in at once: the view shows 400 of 1200, a third, and the content is
    // at its top.
    EXPECT_NEAR(bar->Size(), 400.0f / 1200.0f, 1e-4f);
    EXPECT_NEAR(bar->Value(), 1, 1e-4f);

    scroll->SetVerticalNormalizedPosition(0.25f);
    world->Frames(1);
    EXPECT_NEAR(bar->Value(), 0.25f, 1e-4f);
    // The handle covers a third of the track, so its lower edge travels only the other two thirds:
    // 0.25 * 2/3 is about 0.167.
    EXPECT_NEAR(handle->AnchorMin().y, 0.25f * (1 - 1 / 3.0f), 1e-4f);

    // Now the other way round: setting the bar moves the content at once, to half of the 800
    // range.
    bar->SetValue(0.5f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.5f, 1e-4f);
    EXPECT_NEAR(Y(), 400, 0.01f);
}

class SliderTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        RectTransform* root = MakeBox("Slider", canvas, {0, 0}, {500, 40});
        root->GetGameObject().AddComponent<Image>();
        slider = root->GetGameObject().AddComponent<Slider>();
        RectTransform* area = MakeRect("Handle Area", &root->GetGameObject(), {0, 0}, {1, 1},
                                       {0.5f, 0.5f}, {0, 0}, {0, 0});
        // Handle and fill start with both x anchors at 0. The slider shows its value by moving
        // them, and the handle keeps its width of 20.
        handle = MakeRect("Handle", &area->GetGameObject(), {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0},
                          {20, 0});
        handle->GetGameObject().AddComponent<Image>();
        fill =
            MakeRect("Fill", &root->GetGameObject(), {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        slider->SetHandleRect(handle);
        slider->SetFillRect(fill);
        slider->SetRange(0, 10);
    }
    Slider* slider = nullptr;
    RectTransform* handle = nullptr;
    RectTransform* fill = nullptr;
};

TEST_F(SliderTest, WholeNumbersSnapAndVisualsFollow) {
    slider->SetWholeNumbers(true);
    std::vector<float> values;
    slider->onValueChanged.Add([&](float v) { values.push_back(v); });
    slider->SetValue(3.4f);
    EXPECT_EQ(slider->Value(), 3);
    slider->SetValue(3.2f);  // still 3: no event
    // Above the range, so it is clamped to 10. That differs from 3 and raises the second event.
    slider->SetValue(12);
    EXPECT_EQ(slider->Value(), 10);
    EXPECT_EQ(values, (std::vector<float>{3, 10}));
    slider->SetValueWithoutNotify(5.6f);
    EXPECT_EQ(slider->Value(), 6);
    EXPECT_EQ(values.size(), 2u);
    // The visuals follow even when the event is held back: 6 on a range of 0 to 10 is 0.6.
    EXPECT_FLOAT_EQ(fill->AnchorMax().x, 0.6f);
    EXPECT_FLOAT_EQ(handle->AnchorMin().x, 0.6f);
}

TEST_F(SliderTest, PressingTheTrackJumpsAndDraggingFollowsWithoutAThreshold) {
    slider->SetWholeNumbers(true);
    // The track spans x 290..790 on screen.
    Input::InjectPointerDown({290 + 500 * 0.72f, 960});
    world->Frames(1);
    // The press alone sets the value, before any release: 0.72 of the range is 7.2, which snaps to
    // 7.
    EXPECT_EQ(slider->Value(), 7);
    Input::InjectPointerMove({290 + 500 * 0.75f, 960});  // 15 px: no threshold for sliders
    world->Frames(1);
    // 0.75 of the range is 7.5, which rounds up to 8.
    EXPECT_EQ(slider->Value(), 8);
    // Left of the track. The drag goes on outside the slider and the value stops at the minimum.
    Input::InjectPointerMove({100, 960});
    world->Frames(1);
    EXPECT_EQ(slider->Value(), 0);
    Input::InjectPointerUp({100, 960});
    world->Frames(1);
    slider->SetInteractable(false);
    // On a working slider this tap in the middle would give 5.
    Tap({290 + 500 * 0.5f, 960});
    EXPECT_EQ(slider->Value(), 0);
}

class DropdownTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        RectTransform* root = MakeBox("Dropdown", canvas, {0, 500}, {400, 80});
        root->GetGameObject().AddComponent<Image>();
        dropdown = root->GetGameObject().AddComponent<Dropdown>();
        RectTransform* label =
            MakeRect("Label", &root->GetGameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        caption = label->GetGameObject().AddComponent<Text>();
        // The label covers the whole face, so it must not catch the taps meant for the dropdown
        // under it.
        caption->SetRaycastTarget(false);
        dropdown->SetCaptionText(caption);
        dropdown->AddOptions(std::vector<std::string>{"Red", "Green", "Blue"});
        // Added after the options, so picked holds only changes made from here on.
        dropdown->onValueChanged.Add([this](int v) { picked.push_back(v); });
        world->Frames(1);
    }
    void Open() {
        Tap(Centre(dropdown->GetGameObject()));
        // A failed assert returns only from this helper. The calling test carries on.
        ASSERT_TRUE(dropdown->IsExpanded());
    }
    // Finds the row by its text, so the list must be open. The extra frame lets the pick and the
    // closing take effect before the test looks.
    void PickRow(const std::string& text) {
        GameObject* label = UiQuery::Find("text:\"" + text + "\"");
        ASSERT_NE(label, nullptr);
        Tap(Centre(*label));
        world->Frames(1);
    }
    Dropdown* dropdown = nullptr;
    Text* caption = nullptr;
    std::vector<int> picked;
};

TEST_F(DropdownTest, NotifiesOnlyWhenTheUserPicksAnotherOption) {
    EXPECT_EQ(caption->GetText(), "Red");
    Open();
    PickRow("Blue");
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->Value(), 2);
    EXPECT_EQ(caption->GetText(), "Blue");
    EXPECT_EQ(picked, (std::vector<int>{2}));

    Open();
    // The list is the top layer, so the selector finds its row before the caption.
    PickRow("Blue");
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(picked, (std::vector<int>{2})) << "the same option again: no event";

    // The caption follows the value although no event is raised.
    dropdown->SetValueWithoutNotify(0);
    EXPECT_EQ(caption->GetText(), "Red");
    EXPECT_EQ(picked.size(), 1u);
}

TEST_F(DropdownTest, ListDrawsAboveEverythingAndATapOutsideClosesIt) {
    GameObject* overlay = MakeCanvas("Overlay", 100);
    // Covers the whole 1080 x 1920 screen on a second canvas, so a list drawn below it could not
    // be hit.
    MakeBox("Cover", overlay, {0, 0}, {1080, 1920})->GetGameObject().AddComponent<Image>();
    dropdown->Show();
    GameObject* row = UiQuery::Find("text:\"Green\"");
    ASSERT_NE(row, nullptr);
    Graphic* hit = events->Raycast(Centre(*row));
    ASSERT_NE(hit, nullptr);
    // The row's name is made of its index and its text.
    EXPECT_EQ(hit->GetGameObject().Name(), "Item 1: Green");
    // Far from both the dropdown and its list, so it closes the list and picks nothing.
    Tap({20, 20});
    world->Frames(1);
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_TRUE(picked.empty());
}

TEST_F(DropdownTest, TheBackKeyClosesTheOpenListAndIsTakenByIt) {
    int backsSeen = 0;
    GameObject* listener = GameObject::Create("Listener");
    listener->AddComponent<BackCounter>()->seen = &backsSeen;
    Open();
    Input::InjectKeyPress(KeyCode::Escape);
    world->Frames(2);
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(backsSeen, 0) << "the list took the key";
    EXPECT_TRUE(picked.empty());
    // The second press finds the list closed. It counts once although two frames run, as a key is
    // down for one frame only.
    Input::InjectKeyPress(KeyCode::Escape);
    world->Frames(2);
    EXPECT_EQ(backsSeen, 1) << "with no list open the key goes on";
}

TEST_F(DropdownTest, TheListTakesItsStyleAndNeverWritesWhiteOnWhite) {
    // Both helpers use the lookup unchecked, so the list must be open and hold the text. The label
    // sits on a child of the row, and the row's image on its parent.
    auto rowLabel = [](const std::string& text) {
        return UiQuery::Find("text:\"" + text + "\"")->GetComponent<Text>();
    };
    auto rowImage = [](const std::string& text) {
        return UiQuery::Find("text:\"" + text + "\"")->Parent()->GetComponent<Image>();
    };
    caption->SetColor(Color::White());  // a light caption on a dark face
    // Makes Green the current option, so Red and Blue stand for ordinary rows below.
    dropdown->SetValue(1);
    dropdown->Show();
    EXPECT_EQ(rowLabel("Red")->GetColor(), Color::Black()) << "white rows would not read";
    EXPECT_EQ(rowLabel("Red")->Alignment(), TextAnchor::MiddleLeft);
    // The first list is closed and given a frame to go, so the lookups below read rows built with
    // the new style.
    dropdown->Hide();
    world->Frames(1);

    Dropdown::ListStyle style;
    style.color = {0.1f, 0.1f, 0.3f, 1};
    style.itemAlignment = TextAnchor::MiddleCenter;
    style.selectedColor = {0.5f, 0.4f, 1, 1};
    style.selectedTextColor = {1, 1, 0, 1};
    style.padding = 10;
    dropdown->SetListStyle(style);
    dropdown->Show();
    EXPECT_EQ(dropdown->List()->GetComponent<Image>()->GetColor(), style.color);
    EXPECT_EQ(rowLabel("Red")->GetColor(), Color::White()) << "the caption's colour reads here";
    EXPECT_EQ(rowLabel("Red")->Alignment(), TextAnchor::MiddleCenter);
    EXPECT_EQ(rowLabel("Green")->GetColor(), style.selectedTextColor) << "the current option";
    EXPECT_EQ(rowImage("Green")->GetColor(), style.selectedColor);
    EXPECT_EQ(rowImage("Blue")->GetColor(), Color::Clear());
    auto* list = dynamic_cast<RectTransform*>(&dropdown->List()->GetTransform());
    // Rows take the dropdown's own height of 80, so three of them and 10 of padding at each end
    // make 260.
    EXPECT_FLOAT_EQ(list->Size().y, 3 * 80.0f + 2 * 10) << "rows plus the padding";
}

TEST_F(DropdownTest, ClearAndAddOptionsResetTheCaption) {
    dropdown->SetValue(1);
    EXPECT_EQ(picked, (std::vector<int>{1}));
    dropdown->ClearOptions();
    // With no options left the value falls back to 0 and the caption is empty. New options then
    // show their first entry without a pick.
    EXPECT_EQ(dropdown->Value(), 0);
    EXPECT_EQ(caption->GetText(), "");
    dropdown->AddOptions(std::vector<std::string>{"One", "Two"});
    EXPECT_EQ(caption->GetText(), "One");
    // Past the end, so it is clamped to the last index.
    dropdown->SetValue(5);
    EXPECT_EQ(dropdown->Value(), 1);
}

}  // namespace
}  // namespace Engine::Testing
