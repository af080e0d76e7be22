#include "ads/AdmobController.h"
#include "ads/UMPController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/Slider.h"
#include "tests/ads/AdsFixture.h"

namespace Ads::Testing {
namespace {

class BootstrapperTest : public AdsFixture {
protected:
    bool NextSceneLoaded() { return world->runtime().FindObject("NextSceneMarker") != nullptr; }
    /// Seconds of real time until the next scene is there; -1 when it is not after `limit`.
    double TimeToNextScene(double limit) {
        const bool loaded = RunUntil([&] { return NextSceneLoaded(); }, limit);
        return loaded ? Engine::Time::RealtimeSinceStartup() : -1;
    }
    float Bar() {
        Engine::GameObject* bar = world->runtime().FindObject("Bar", true);
        auto* slider = bar ? bar->GetComponent<Engine::Slider>() : nullptr;
        return slider ? slider->Value() : -1;
    }
};

TEST_F(BootstrapperTest, SkippingLoadsTheNextSceneAfterOneFrameWithoutStartingAds) {
    StartScene("TestBootSkip");
    int frames = 0;
    while (!NextSceneLoaded() && frames < 10) {
        Frames(1);
        ++frames;
    }
    // Frame 1 starts the bootstrapper, frame 2 loads.
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(UMPController::Instance(), nullptr);
    EXPECT_EQ(CountLogged("START FORCE CHECK"), 0);
    EXPECT_TRUE(Controller());  // kept across the load
}

TEST_F(BootstrapperTest, TheBarFillsWithoutStoppingWhenAdsAreReady) {
    StartScene("TestBootFake");
    const double at = TimeToNextScene(3);
    ASSERT_GT(at, 0);
    EXPECT_TRUE(Controller()->IsInitialized());
    // 1 s of bar and 0.1 s after it: initialising took less than the 0.5 s before the stop.
    EXPECT_NEAR(at, 1.15, 0.1);
    EXPECT_EQ(CountLogged("ads not ready"), 0);
}

TEST_F(BootstrapperTest, TheBarWaitsAtItsStopUntilAdsAreReady) {
    Device("network", "offline");
    StartScene("TestBootFake");
    Seconds(1.5);
    const float stopped = Bar();
    EXPECT_GT(stopped, 0.5f);
    EXPECT_LT(stopped, 0.75f);
    EXPECT_FALSE(NextSceneLoaded());
    Device("network", "online");
    const double at = TimeToNextScene(3);
    ASSERT_GT(at, 0);
    EXPECT_LT(at, 3.6);  // sooner than the bounded wait
    EXPECT_TRUE(Controller()->IsInitialized());
}

TEST_F(BootstrapperTest, OfflineTheBarGivesUpAfterTheBoundedWait) {
    Device("network", "offline");
    StartScene("TestBootFake");
    float last = 0;
    bool monotonic = true;
    RunUntil(
        [&] {
            if (NextSceneLoaded()) {
                return true;
            }
            const float v = Bar();
            monotonic = monotonic && v >= last - 1e-6f;
            last = std::max(last, v);
            return false;
        },
        5);
    ASSERT_TRUE(NextSceneLoaded());
    EXPECT_TRUE(monotonic);
    // 0.5 s of bar to the stop, 3 s of bounded wait, 0.1 s before the load.
    EXPECT_NEAR(Engine::Time::RealtimeSinceStartup(), 3.65, 0.15);
    EXPECT_EQ(CountLogged("ads not ready after 3.0 s"), 1);
    EXPECT_FALSE(Controller()->IsInitialized());
    EXPECT_TRUE(ads->Calls().empty());
    // The controller goes on in the next scene once the connection is back.
    Device("network", "online");
    ASSERT_TRUE(RunUntil([&] { return Controller()->IsInitialized(); }, 3));
}

struct WaitCase {
    const char* name;
    const char* network;
    double at;
};

class BootstrapperWaitTest : public BootstrapperTest,
                             public ::testing::WithParamInterface<WaitCase> {};

TEST_P(BootstrapperWaitTest, WithoutTheBarTheSceneWaitsForAdsAtMostTheBoundedTime) {
    Device("network", GetParam().network);
    StartScene("TestBootWait");
    const double at = TimeToNextScene(5);
    ASSERT_GT(at, 0);
    EXPECT_NEAR(at, GetParam().at, 0.15);
}

INSTANTIATE_TEST_SUITE_P(Network, BootstrapperWaitTest,
                         ::testing::Values(WaitCase{"Online", "online", 0.2},
                                           WaitCase{"Offline", "offline", 3.15}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Ads::Testing
