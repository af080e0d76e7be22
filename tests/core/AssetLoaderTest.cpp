/*
 * Loads assets through a test world's runtime and checks when and how the callbacks arrive. A
 * request does not call back at once: the result comes when a later frame is run, so each test
 * asks, steps the world and then looks. Failures also arrive through the callback, as null.
 */
#include <gtest/gtest.h>

#include "engine/core/AssetLoader.h"
#include "engine/core/Content.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "tests/support/TestWorld.h"

namespace Engine::Testing {
namespace {

class AssetLoaderTest : public ::testing::Test {
protected:
    void SetUp() override { Content::SetRoots({GW_TEST_DATA_DIR}); }
    TestWorld world;
    AssetLoader& assets() { return world.runtime().Assets(); }
};

TEST_F(AssetLoaderTest, CompletesInALaterFrameEvenWhenCached) {
    std::vector<long long> frames;
    auto record = [&](std::shared_ptr<JsonAsset> a) {
        EXPECT_TRUE(a);
        frames.push_back(Time::FrameCount());
    };
    world.Frames(1);
    assets().Load<JsonAsset>("templates/Leaf.json", record);
    EXPECT_TRUE(frames.empty());
    world.Frames(1);
    ASSERT_EQ(frames.size(), 1u);
    // One frame ran before the request, so the next one is frame 2.
    EXPECT_EQ(frames[0], 2);
    assets().Load<JsonAsset>("templates/Leaf.json", record);
    EXPECT_EQ(frames.size(), 1u) << "a cached asset is still delivered later";
    world.Frames(1);
    EXPECT_EQ(frames.back(), 3);
    // The cached load counted too, so two loads need two releases.
    EXPECT_EQ(assets().RefCount("templates/Leaf.json"), 2);
    assets().Release("templates/Leaf.json");
    assets().Release("templates/Leaf.json");
    EXPECT_EQ(assets().RefCount("templates/Leaf.json"), 0);
}

TEST_F(AssetLoaderTest, ALoadAskedForByInputCompletesInTheNextFrame) {
    long long doneIn = 0;
    // The request is made inside frame 2's input phase, and its result must wait for frame 3
    // instead of arriving later in frame 2.
    int hook = world.runtime().AddHook(Runtime::Phase::Input, [&] {
        if (Time::FrameCount() == 2) {
            assets().Load<JsonAsset>("templates/Leaf.json", [&](std::shared_ptr<JsonAsset>) {
                doneIn = Time::FrameCount();
            });
        }
    });
    world.Frames(3);
    world.runtime().RemoveHook(hook);
    EXPECT_EQ(doneIn, 3);
}

TEST_F(AssetLoaderTest, FailuresAndRefusedKeysReportNull) {
    int nulls = 0;
    auto expectNull = [&](std::shared_ptr<JsonAsset> a) { nulls += a ? 0 : 1; };
    // A missing file, a path climbing out of the root and an absolute path each give one null.
    assets().Load<JsonAsset>("templates/Nope.json", expectNull);
    assets().Load<JsonAsset>("../secret.json", expectNull);
    assets().Load<JsonAsset>("/etc/passwd", expectNull);
    world.Frames(1);
    EXPECT_EQ(nulls, 3);
    EXPECT_TRUE(world.Logged("leaves the content root"));
    EXPECT_TRUE(world.Logged("is not a relative path"));
    // A failed load holds no reference, so there is nothing to release.
    EXPECT_EQ(assets().RefCount("templates/Nope.json"), 0);
}

TEST_F(AssetLoaderTest, InstantiateAsyncBuildsUnderAliveParentOnly) {
    GameObject* holder = GameObject::Create("holder");
    GameObject* made = nullptr;
    assets().InstantiateAsync("templates/Leaf.json", holder, [&](GameObject* o) { made = o; });
    world.Frames(1);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Parent(), holder);

    bool called = false;
    assets().InstantiateAsync("templates/Leaf.json", holder, [&](GameObject* o) {
        called = true;
        EXPECT_EQ(o, nullptr);
    });
    // The parent dies while the load is pending. The callback must still run, with null, so the
    // caller is not left waiting.
    DestroyImmediate(holder);
    world.Frames(1);
    EXPECT_TRUE(called);
}

}  // namespace
}  // namespace Engine::Testing
