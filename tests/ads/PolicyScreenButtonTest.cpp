/*
 * Checks where a press on the privacy button leads: to the policy page in the browser when no
 * privacy options are on offer, and to the privacy options form once the controller is initialised
 * with consent required. Both tests step a frame between creating the button and pressing it,
 * because the button appears only when it has started.
 */
#include "ads/AdmobController.h"
#include "ads/UMPController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Button.h"
#include "tests/ads/AdsFixture.h"

namespace Ads::Testing {
namespace {

class PolicyScreenButtonTest : public AdsFixture {
protected:
    Engine::GameObject* Holder() {
        return Engine::Prefab::Instantiate("templates/TestPrivacyButton.json", nullptr);
    }
    // A missing button counts as not shown, and so does one under an inactive parent.
    bool Shown() {
        Engine::GameObject* button = world->runtime().FindObject("PrivacyButton", true);
        return button && button->ActiveInHierarchy();
    }
};

TEST_F(PolicyScreenButtonTest, WithoutPrivacyOptionsItOpensThePolicyPage) {
    StartScene("TestAds");
    Holder();
    EXPECT_FALSE(Shown());  // until it starts
    Frames(1);
    ASSERT_TRUE(Shown());
    ASSERT_TRUE(Press("PrivacyButton"));
    EXPECT_EQ(browser.Opened(), std::vector<std::string>{"https://gigglewick.example/privacy"});
}

TEST_F(PolicyScreenButtonTest, WithPrivacyOptionsItOpensTheirForm) {
    Device("consent.region", "required");
    Device("consent.stored", "consent");
    StartScene("TestAds");
    Frames(1);
    Controller()->ManualInitialization();
    ASSERT_TRUE(RunUntil([&] { return Controller()->IsInitialized(); }, 3));
    // Created only after initialisation, so the button starts with the privacy options already
    // available.
    Holder();
    Frames(1);
    ASSERT_TRUE(Press("PrivacyButton"));
    Frames(2);
    EXPECT_TRUE(browser.Opened().empty());
    EXPECT_NE(world->runtime().FindObject("PrivacyOptionsForm"), nullptr);
    ASSERT_TRUE(Press("PrivacyCloseButton"));
}

}  // namespace
}  // namespace Ads::Testing
