/*
 * Loads the real toast and popup templates and the button feedback configuration, first checking
 * that they parse without errors and then running them through their processors. The behaviour
 * tests fix the numbers authored in those files, such as widths, scales and timings, so changing a
 * template may mean changing the expectations here. Handles show when a toast or popup has been
 * destroyed, as opposed to merely closing.
 */
#include <gtest/gtest.h>

#include "engine/core/ConfigAsset.h"
#include "engine/core/Prefab.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "tests/ui_framework/UiFrameworkFixture.h"
#include "ui/ButtonInteractionFeedbackConfig.h"

namespace Velvik::Core::Services::UI::Testing {
namespace {

using ProjectConstants::UIPopupType;
using ProjectConstants::UIToastType;

// The shipped toast and popup templates and the press feedback configuration.
class ContentTemplatesTest : public UiFrameworkFixture {
protected:
    // Pairs the key with its loaded template, the form in which the processors' options take their
    // entries.
    static Engine::AssetRef<const Engine::TemplateAsset> Ref(const std::string& key) {
        return {key, Engine::Prefab::Get(key)};
    }
};

TEST_F(ContentTemplatesTest, BuildWithoutProblems) {
    for (const char* key : {"templates/ui/Toast.json", "templates/ui/Popup.json"}) {
        // Declared inside the loop so that one template's errors don't count against the next.
        std::vector<std::string> errors;
        Engine::GameObject* copy = Engine::Prefab::Instantiate(key, nullptr, &errors);
        ASSERT_NE(copy, nullptr) << key;
        EXPECT_TRUE(errors.empty()) << key << ": " << errors.front();
    }
    Engine::CodecContext ctx;
    auto config = Engine::ConfigAsset::Load<ButtonInteractionFeedbackConfig>(
        "config/ButtonInteractionFeedbackConfig.json", ctx);
    // Stops the test here, since the checks below dereference the configuration.
    ASSERT_NE(config, nullptr);
    EXPECT_TRUE(ctx.errors.empty()) << ctx.errors.front();
    EXPECT_EQ(config->Interactable().OutAnimEase(), Engine::Ease::OutBack);
    EXPECT_TRUE(config->Interactable().UseVibration());
}

TEST_F(ContentTemplatesTest, TheDefaultToastCapsItsWidthFadesAndWrapsItsPanelAroundTheText) {
    UIToastProcessor::Options options;
    options.toasts = {Ref("templates/ui/Toast.json")};
    UIToastProcessor toasts(options);
    UIToast* toast = toasts.ShowToast(
        UIToastType::Info, "Your prank sound is ready: hold the button to play it again and again");
    ASSERT_NE(toast, nullptr);
    Engine::RectTransform& label = toast->Label()->GetRectTransform();
    auto& panel =
        dynamic_cast<Engine::RectTransform&>(toast->GetGameObject().Find("Panel")->GetTransform());
    auto* group = toast->GetComponent<Engine::CanvasGroup>();
    // The width settles over the first frames, so the sizes are read after three, about 0.05 s.
    Frames(3);
    EXPECT_EQ(label.Size().x, 760.0f);
    EXPECT_EQ(panel.Size().x, 760.0f + 88.0f) << "the panel follows the label with its padding";
    EXPECT_GT(panel.Size().y, 2 * 44.0f) << "the wrapped lines make it taller";
    world->Seconds(0.3);
    EXPECT_EQ(group->Alpha(), 1.0f);

    // From here the toast may vanish during a wait, so its state is reached through the handle.
    Engine::Handle<UIToast> handle(toast);
    world->Seconds(2.2);  // 2.55 s after opening
    ASSERT_TRUE(handle);
    EXPECT_TRUE(handle->IsClosing()) << "closes 2.5 s after opening";
    // About 2.85 s after opening, which leaves the fade some 0.35 s from the close at 2.5 s.
    world->Seconds(0.3);
    EXPECT_FALSE(handle) << "and goes once faded";
}

TEST_F(ContentTemplatesTest, TheGenericPopupAnimatesInAndClosesFromItsBackdrop) {
    UIPopupProcessor::Options options;
    options._popups = {Ref("templates/ui/Popup.json")};
    UIPopupProcessor popups(options);
    UIPopup* popup = popups.OpenPopup(std::make_shared<PopupOpenProperties>(UIPopupType{}));
    ASSERT_NE(popup, nullptr);
    Engine::GameObject* panel = popup->GetGameObject().Find("Panel");
    // No frame has run yet: the opening puts the panel at its starting scale immediately, so it is
    // not shown at full size first.
    EXPECT_FLOAT_EQ(panel->GetTransform().LocalScale().x, 0.75f);
    world->Seconds(0.4);
    EXPECT_FLOAT_EQ(panel->GetTransform().LocalScale().x, 1.0f);
    EXPECT_EQ(panel->GetComponent<Engine::CanvasGroup>()->Alpha(), 1.0f);

    Engine::Handle<UIPopup> handle(popup);
    // A corner of the screen: the backdrop, not the panel.
    Engine::Input::InjectPointerDown({60, 80});
    // Press and release are both queued before the frame, so a single frame handles the whole
    // click.
    Engine::Input::InjectPointerUp({60, 80});
    Frames(1);
    EXPECT_TRUE(popup->IsClosing());
    // A closing popup leaves the stack at once, although its object lives on until the fade ends.
    EXPECT_EQ(popups.TopPopup(), nullptr);
    // The two waits bracket the 0.2 s fade: still there at 0.15 s, gone by 0.25 s.
    world->Seconds(0.15);
    EXPECT_TRUE(handle);
    world->Seconds(0.1);
    EXPECT_FALSE(handle) << "gone after the backdrop's 0.2 s fade";
}

}  // namespace
}  // namespace Velvik::Core::Services::UI::Testing
