/*
 * Drives the no-connection popup and the connecting overlay from their templates, with a monitor
 * that pings the simulated network. A test sets the network, presses a button and lets time pass;
 * the monitor's reports then show as a shaken panel, a closing popup or a hidden indicator. SetUp
 * makes the monitor first and waits out the open animation, so the panel is at rest when a test
 * begins.
 */
#include <gtest/gtest.h>

#include "connectivity/ConnectingPopup.h"
#include "engine/core/ConfigAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/connectivity/ConnectivityFixture.h"
#include "ui/UIPopupProcessor.h"

namespace InternetConnectionMonitoring::Testing {
namespace {

using Velvik::Core::Services::UI::PopupOpenProperties;
using Velvik::Core::Services::UI::UIPopup;
using Velvik::Core::Services::UI::UIPopupProcessor;

// The shipped popup template over the simulated network.
class FailConnectionPopupTest : public ConnectivityFixture {
protected:
    void SetUp() override {
        ConnectivityFixture::SetUp();
        monitor = MakeMonitor(NewConfig());
        UIPopupProcessor::Options options;
        const char* key = "templates/popups/FailConnection.json";
        options._popups = {{key, Engine::Prefab::Get(key)}};
        popups = std::make_unique<UIPopupProcessor>(options);
        popup = popups->OpenPopup(
            std::make_shared<PopupOpenProperties>(ProjectConstants::UIPopupType::FailConection));
        ASSERT_NE(popup.Get(), nullptr);
        Seconds(0.5);  // past the open animation
        Engine::GameObject* panel = popup->GetGameObject().Find("Panel");
        base = &panel->GetTransform();
        retry = panel->Find("RetryButton")->GetComponent<Engine::Button>();
        ASSERT_NE(retry.Get(), nullptr);
    }
    void TearDown() override {
        // The popups go before the base class destroys the world.
        popups.reset();
        ConnectivityFixture::TearDown();
    }
    // Reads the shake from the x scale alone: 1 at rest, about 0.9 at its deepest.
    float Scale() const { return base->LocalScale().x; }

    InternetConnectionMonitor* monitor = nullptr;
    std::unique_ptr<UIPopupProcessor> popups;
    // A handle turns false once its object is destroyed, so tests can still ask about a popup that
    // is gone.
    Engine::Handle<UIPopup> popup;
    Engine::Handle<Engine::Transform> base;
    Engine::Handle<Engine::Button> retry;
};

TEST_F(FailConnectionPopupTest, RetryWhileOfflineShakesThePanelAndStaysOpen) {
    Device("network", "offline");
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    retry->Press();
    EXPECT_TRUE(retry->Interactable()) << "the unreachable report came at once";
    Seconds(0.08);  // _failAnimDurationIn
    EXPECT_NEAR(Scale(), 0.9f, 0.01f);
    Seconds(0.4);  // then back with OutBack
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_EQ(popups->TopPopup(), popup.Get());
    EXPECT_FALSE(popup->IsClosing());
}

TEST_F(FailConnectionPopupTest, RetryAgainstASilentHostShakesOncePerReport) {
    Device("network.latency", "never");
    retry->Press();
    EXPECT_FALSE(retry->Interactable()) << "no second press while a check runs";
    int shakes = 0;
    bool wasShrunk = false;
    // At 60 frames a second this is 11 s: five attempts of 2 s, and one second more for the last
    // shake.
    for (int frame = 0; frame < 11 * 60; ++frame) {
        world->Frames(1);
        // A shake lasts several frames but must count once, so only the step from above to below
        // 0.95 adds one. That limit lies halfway between rest and the deepest point.
        const bool shrunk = Scale() < 0.95f;
        shakes += shrunk && !wasShrunk;
        wasShrunk = shrunk;
    }
    EXPECT_EQ(shakes, 5) << "five timed-out attempts";
    EXPECT_TRUE(retry->Interactable());
    EXPECT_FALSE(popup->IsClosing());
}

TEST_F(FailConnectionPopupTest, RetryOnceOnlineClosesThePopup) {
    Device("network", "offline");
    retry->Press();
    Device("network", "online");
    retry->Press();
    EXPECT_FALSE(retry->Interactable());
    // Enough for the default echo of 0.05 s, but too short for the close animation to end.
    Seconds(0.1);
    EXPECT_TRUE(popup->IsClosing());
    // A closing popup stops being the top one at once, although its object lives on until the
    // animation ends.
    EXPECT_EQ(popups->TopPopup(), nullptr);
    EXPECT_EQ(monitor->ConnectionState(), ConnectionState::Connected);
    Seconds(0.5);
    EXPECT_FALSE(popup) << "destroyed after its close animation";
}

TEST_F(FailConnectionPopupTest, APopupClosedDuringACheckIgnoresTheReport) {
    Device("network.latency", "1");
    retry->Press();
    popup->Close();
    // The echo needs 1 s, by which time the popup has been destroyed. The monitor still records
    // the answer.
    Seconds(1.5);
    EXPECT_FALSE(popup);
    EXPECT_EQ(monitor->ConnectionState(), ConnectionState::Connected);
}

TEST_F(FailConnectionPopupTest, TextsComeFromTheDictionary) {
    Engine::GameObject& root = popup->GetGameObject();
    EXPECT_EQ(root.Find("Panel")->Find("Title")->GetComponent<Engine::Text>()->GetText(),
              "No internet");
    EXPECT_EQ(retry->GetGameObject().Find("Label")->GetComponent<Engine::Text>()->GetText(),
              "Retry");
}

TEST_F(FailConnectionPopupTest, ConnectingOverlayShowsItsIndicatorWhileCheckingAndHidesOnline) {
    Engine::GameObject* overlay =
        Engine::Prefab::Instantiate("templates/popups/Connecting.json", nullptr);
    ASSERT_NE(overlay, nullptr);
    world->Frames(1);  // Start wires the button
    Engine::GameObject* panel = overlay->Find("Panel");
    auto* tryAgain = panel->Find("TryAgain")->GetComponent<Engine::Button>();
    Engine::GameObject* indicator = panel->Find("Indicator");
    EXPECT_FALSE(indicator->ActiveSelf());

    Device("network.latency", "never");
    tryAgain->Press();
    EXPECT_TRUE(indicator->ActiveSelf());
    EXPECT_FALSE(tryAgain->Interactable());
    // Just past the first timeout at 2 s. The check goes on with its second attempt, yet the
    // button can already be pressed again.
    Seconds(2.1);
    EXPECT_FALSE(indicator->ActiveSelf()) << "hidden at each report";
    EXPECT_TRUE(tryAgain->Interactable());
    EXPECT_TRUE(overlay->ActiveSelf());

    Device("network.latency", "0.05");
    // The clock goes from 2.1 s to 4.3 s: the second attempt ends at about 4 s, and the third gets
    // its echo 0.05 s later.
    Seconds(2.2);  // the attempt under way times out; the one after it answers
    EXPECT_FALSE(overlay->ActiveSelf()) << "Connected hides the overlay";
    // Hiding does not destroy the overlay, so the same object can be shown again.
    overlay->GetComponent<ConnectingPopup>()->Show();
    EXPECT_TRUE(overlay->ActiveSelf());
}

}  // namespace
}  // namespace InternetConnectionMonitoring::Testing
