/*
 * Presses the developer panel's buttons in one continuous run: initialise, show a rewarded ad,
 * change a device key, remove ads, then show and hide the connection popup. The order matters,
 * since the reward needs an initialised controller and hiding needs a popup. The panel closes
 * after a controller action, so it is toggled open again before the next press.
 */
#include "ads/AdmobController.h"
#include "ads/AdsStaticData.h"
#include "ads/TestAdmobController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "tests/ads/AdsFixture.h"

namespace Ads::Testing {
namespace {

class TestAdmobControllerTest : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        // The handler is static and captures this fixture, so it must not outlive it; TearDown
        // clears it before anything else goes.
        TestAdmobController::SetDeviceKeyHandler(
            [this](const std::string& key, const std::string& value, std::string& error) {
                return device->Apply(key, value, error);
            });
        StartScene("TestAds");
        Engine::GameObject* object =
            Engine::Prefab::Instantiate("templates/ads/DevPanel.json", nullptr);
        panel = object->GetComponent<TestAdmobController>();
        Frames(1);
    }
    void TearDown() override {
        TestAdmobController::SetDeviceKeyHandler(nullptr);
        AdsFixture::TearDown();
    }
    TestAdmobController* panel = nullptr;
};

TEST_F(TestAdmobControllerTest, ItsButtonsWorkTheControllerAndTheDevice) {
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->Visible());
    panel->Toggle();
    ASSERT_TRUE(Press("DevManualInitialization"));
    EXPECT_FALSE(panel->Visible());  // steps aside for what it asked for
    ASSERT_TRUE(RunUntil([&] { return Controller()->IsInitialized(); }, 3));
    Seconds(0.5);
    panel->Toggle();
    ASSERT_TRUE(Press("DevShowReward"));
    ASSERT_TRUE(RunUntil([&] { return CountLogged("RESULT: SUCCESS") == 1; }, 3));
    // One successful show reports twice, once as SUCCESS and once as ANY, and never as FAILED.
    EXPECT_EQ(CountLogged("RESULT: ANY"), 1);
    EXPECT_EQ(CountLogged("RESULT: FAILED"), 0);

    panel->Toggle();
    ASSERT_TRUE(Press("DevKey ads.result skip"));
    EXPECT_TRUE(panel->Visible());  // device keys keep it open
    EXPECT_EQ(ads->GetResult(), Platform::Sim::SimAdsSdk::Result::Skip);
    ASSERT_TRUE(Press("DevRemoveAds"));
    EXPECT_TRUE(AdsStaticData::AdsDisabled());
    panel->Toggle();
    ASSERT_TRUE(Press("DevShowInternetConnectionPopup"));
    Engine::GameObject* popup = world->runtime().FindObject("ConnectingPopup");
    ASSERT_TRUE(popup);
    panel->Toggle();
    ASSERT_TRUE(Press("DevHideInternetConnectionPopup"));
    // Hiding deactivates the popup, so the pointer taken while it was open is still the one to
    // check.
    EXPECT_FALSE(popup->ActiveSelf());
}

}  // namespace
}  // namespace Ads::Testing
