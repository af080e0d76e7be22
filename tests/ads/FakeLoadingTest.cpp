#include <gtest/gtest.h>

#include "ads/AdmobController.h"
#include "ads/FakeLoading.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tests/ads/AdsFixture.h"

namespace Ads::Testing {
namespace {

class FakeLoadingTest : public AdsFixture {
protected:
    /// Index 2 of the build list is the scene the wait goes on to.
    void WithNextScene(const std::string& first) {
        world->runtime().SetBuildList(
            {"scenes/" + first + ".json", "scenes/TestNext.json", "scenes/TestNext.json"});
    }
    /// Frames stepped until the scene of build index 2 is active; -1 after `limit`.
    int FramesUntilNextScene(int limit) {
        for (int i = 0; i <= limit; ++i) {
            if (world->runtime().ActiveSceneIndex() == FakeLoading::kNextScene) {
                return i;
            }
            Frames(1);
        }
        return -1;
    }
};

TEST_F(FakeLoadingTest, WithoutAControllerTheNextSceneComesRightAfterTheWaitRanOut) {
    StartScene("TestFakeLoading");
    WithNextScene("TestFakeLoading");
    // 2.5 s at 60 frames a second: the wait runs out during the 150th frame of its task and
    // the load is asked for on the frame after.
    const int frames = FramesUntilNextScene(400);
    EXPECT_GE(frames, 150);
    EXPECT_LE(frames, 153);
    EXPECT_NE(world->runtime().FindObject("NextSceneMarker"), nullptr);
}

TEST_F(FakeLoadingTest, AnInitialisedControllerEndsTheWaitOnTheNextFrame) {
    StartScene("TestAds");
    Frames(1);
    Controller()->ManualInitialization();
    ASSERT_TRUE(RunUntil([&] { return Controller()->IsInitialized(); }, 3));
    WithNextScene("TestAds");
    Engine::GameObject::Create("Wait")->AddComponent<FakeLoading>();
    EXPECT_LE(FramesUntilNextScene(3), 3);
    EXPECT_TRUE(Controller()->IsInitialized());
}

TEST_F(FakeLoadingTest, AControllerStillStartingIsWaitedForNoLongerThanTheWait) {
    // Offline, the controller never gets past its connection check.
    Device("network", "offline");
    StartScene("TestAds");
    Frames(1);
    Controller()->ManualInitialization();
    WithNextScene("TestAds");
    Engine::GameObject::Create("Wait")->AddComponent<FakeLoading>();
    Frames(120);
    EXPECT_EQ(world->runtime().ActiveSceneIndex(), 0);
    const int frames = FramesUntilNextScene(100);
    EXPECT_GE(frames, 30);
    EXPECT_LE(frames, 33);
    EXPECT_FALSE(Controller()->IsInitialized());
}

}  // namespace
}  // namespace Ads::Testing
