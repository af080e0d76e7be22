/*
 * Resolves textual selectors against two stacked canvases and compares the path of the object
 * found, or the error text, with the expected string. SetUp builds the tree through AddButton,
 * which nests a Button and a Label under a named holder, so bare names are ambiguous and canvas
 * order, active state and options decide the result. PathOf folds success and failure into one
 * string, which lets a single table hold both outcomes.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiQuery.h"
#include "tests/ui/UiFixture.h"

namespace Engine::Testing {
namespace {

class UiQueryTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Two screens: "Main" (sort 0) and a popup canvas above it (sort 10), each with an
        // "OK" button; the popup's second button is inactive.
        main = MakeCanvas("Main", 0);
        AddButton(main, "Panel", "OK", {0, 0});
        AddButton(main, "Other", "Cancel", {0, 300});
        popup = MakeCanvas("Popup", 10);
        AddButton(popup, "Dialog", "OK", {0, -300});
        // AddButton returns the holder, so deactivating it also takes the Button and Label beneath
        // it out of the active hierarchy.
        AddButton(popup, "Hidden", "Later", {0, -500})->SetActive(false);
    }
    GameObject* AddButton(GameObject* canvas, const std::string& holder, const std::string& text,
                          Vector2 pos) {
        RectTransform* h = MakeBox(holder, canvas, pos, {300, 120});
        RectTransform* b = MakeBox("Button", &h->GetGameObject(), {0, 0}, {300, 120});
        b->GetGameObject().AddComponent<Image>();
        b->GetGameObject().AddComponent<Button>();
        RectTransform* l = MakeBox("Label", &b->GetGameObject(), {0, 0}, {300, 120});
        l->GetGameObject().AddComponent<Text>()->SetText(text);
        return &h->GetGameObject();
    }
    std::string PathOf(const std::string& selector, const UiQuery::Options& options = {}) {
        std::string error;
        GameObject* go = UiQuery::Find(selector, options, &error);
        return go ? go->Path() : "error: " + error;
    }
    GameObject* main = nullptr;
    GameObject* popup = nullptr;
};

TEST_F(UiQueryTest, SelectorsSearchTheTopCanvasFirst) {
    struct Case {
        const char* selector;
        const char* path;
    };
    // Indices count from zero within one canvas. The popup has one active Button, so "Button[1]"
    // fails there and does not fall through to the two in Main. For "type:Graphic[1]", the
    // Button's Image is match 0 and the Label's Text is match 1.
    const Case cases[] = {
        {"Button", "Popup/Dialog/Button"},
        {"Button[1]", "error: 'Button[1]' has 1 match(es) in the top canvas with any"},
        {"text:\"OK\"", "Popup/Dialog/Button/Label"},
        {"text:OK", "Popup/Dialog/Button/Label"},
        {"text:\"Cancel\"", "Main/Other/Button/Label"},
        {"Other/Button", "Main/Other/Button"},
        {"Panel/Button/Label", "Main/Panel/Button/Label"},
        {"type:Button", "Popup/Dialog/Button"},
        {"type:Selectable", "Popup/Dialog/Button"},
        {"type:Graphic[1]", "Popup/Dialog/Button/Label"},
        {"type:NoSuchThing", "error: unknown component type 'NoSuchThing'"},
        {"Later", "error: nothing matches 'Later'"},
        {"Button[x]", "error: malformed index in selector 'Button[x]'"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PathOf(c.selector), c.path) << c.selector;
    }
}

TEST_F(UiQueryTest, InactiveObjectsCountOnlyWhenAskedAndClosingScreensAreSkipped) {
    UiQuery::Options withInactive;
    withInactive.includeInactive = true;
    // The inactive holder now counts, so Dialog's Button is match 0 and Hidden's is match 1.
    EXPECT_EQ(PathOf("Button[1]", withInactive), "Popup/Hidden/Button");
    EXPECT_FALSE(UiQuery::IsActive(*UiQuery::Find("Hidden", withInactive)));

    UiQuery::Options closing;
    // Matching just the canvas root is enough to skip everything under it, so the search goes on
    // to Main.
    closing.closing = [this](const GameObject& o) { return &o == popup; };
    EXPECT_EQ(PathOf("text:\"OK\"", closing), "Main/Panel/Button/Label");

    // Among equal sort orders the newer canvas is on top.
    GameObject* late = MakeCanvas("Late", 10);
    AddButton(late, "Again", "OK", {0, 0});
    EXPECT_EQ(PathOf("text:OK"), "Late/Again/Button/Label");
}

TEST_F(UiQueryTest, CentreIsInScreenPixelsFromTheTopLeft) {
    const Vector2 c = *UiQuery::ScreenCentre(*UiQuery::Find("Dialog"));
    EXPECT_NEAR(c.x, 540, 0.01f);
    // Anchored positions grow upwards but screen pixels grow downwards, so -300 from the centre at
    // 960 becomes 1260.
    EXPECT_NEAR(c.y, 960 + 300, 0.01f);
    EXPECT_EQ(UiQuery::LabelText(*UiQuery::Find("text:Cancel")), "Cancel");
}

}  // namespace
}  // namespace Engine::Testing
