/*
 * Follows components from creation to destruction by having a recorder write each lifecycle call
 * to one shared journal. Tests change objects, step the world by frames, then take the journal and
 * compare the exact order. Awake and enable calls arrive at once on active objects, while Start,
 * the updates and delayed destruction wait for a frame to run.
 */
#include <gtest/gtest.h>

#include "engine/core/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "tests/core/Recorder.h"
#include "tests/support/TestWorld.h"

namespace Engine::Testing {

GW_REGISTER_COMPONENT(Recorder)

std::vector<std::string>& Recorder::Journal() {
    // One journal serves every recorder, so the order of calls between different objects can be
    // compared.
    static std::vector<std::string> journal;
    return journal;
}

namespace {

class LifecycleTest : public ::testing::Test {
protected:
    // The journal is static and outlives each test, so entries left by the one before are dropped.
    void SetUp() override { Recorder::Journal().clear(); }
    // Hands over the entries and leaves the journal empty, so each check sees what happened since
    // the last one.
    std::vector<std::string> Take() { return std::exchange(Recorder::Journal(), {}); }
    TestWorld world;
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, CallsRunInOrderAcrossFrames) {
    GameObject* a = GameObject::Create("a");
    a->AddComponent<Recorder>();
    EXPECT_EQ(Take(), (Calls{"a:Awake", "a:OnEnable"}));
    world.Frames(1);
    EXPECT_EQ(Take(), (Calls{"a:Start", "a:Update", "a:LateUpdate"}));
    world.Frames(1);
    EXPECT_EQ(Take(), (Calls{"a:Update", "a:LateUpdate"}));
    Destroy(a);
    EXPECT_TRUE(Take().empty()) << "destruction waits for the end of the frame";
    world.Frames(1);
    EXPECT_EQ(Take(), (Calls{"a:Update", "a:LateUpdate", "a:OnDisable", "a:OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectsAwakeOnFirstActivation) {
    GameObject* parent = GameObject::Create("p");
    // Switched off before the child exists, so the recorder is added to an object that is already
    // inactive and does not awake.
    parent->SetActive(false);
    GameObject* child = GameObject::Create("c", parent);
    child->AddComponent<Recorder>();
    world.Frames(2);
    EXPECT_TRUE(Take().empty());
    parent->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"c:Awake", "c:OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(Take(), (Calls{"c:OnDisable"}));
    // The child's own flag stays true; it is inactive through its parent.
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
}

TEST_F(LifecycleTest, DisabledComponentAwakesButDoesNotUpdate) {
    GameObject* a = GameObject::Create("a");
    auto* r = a->AddComponent<Recorder>();
    // Disabled before its first frame, so Start is held back too and comes after the component is
    // enabled again.
    r->SetEnabled(false);
    world.Frames(2);
    EXPECT_EQ(Take(), (Calls{"a:Awake", "a:OnEnable", "a:OnDisable"}));
    EXPECT_EQ(r->updates, 0);
    r->SetEnabled(true);
    world.Frames(1);
    EXPECT_EQ(Take(), (Calls{"a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"}));
}

TEST_F(LifecycleTest, HandlesReadEmptyAfterDestruction) {
    GameObject* a = GameObject::Create("a");
    GameObject* child = GameObject::Create("child", a);
    Handle<GameObject> ha(a), hc(child);
    Handle<Recorder> hr(child->AddComponent<Recorder>());
    Destroy(a);
    EXPECT_TRUE(ha) << "alive until the end of the frame";
    world.Frames(1);
    EXPECT_FALSE(ha);
    EXPECT_FALSE(hc);
    EXPECT_FALSE(hr);
    // A new object in the same slot is not mistaken for the old one.
    GameObject* b = GameObject::Create("b");
    EXPECT_FALSE(ha);
    EXPECT_TRUE(Handle<GameObject>(b));
}

TEST_F(LifecycleTest, DelayedDestroyUsesGameTime) {
    GameObject* a = GameObject::Create("a");
    Handle<GameObject> h(a);
    Destroy(a, 0.5);
    // The half second runs out somewhere from frame 30 to 31. Checking after 29 and 31 frames
    // leaves room for rounding at the boundary.
    world.Frames(29);
    EXPECT_TRUE(h);
    world.Frames(2);
    EXPECT_FALSE(h);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesTheObject) {
    GameObject* a = GameObject::Create("a");
    auto* r = a->AddComponent<Recorder>();
    Destroy(r);
    world.Frames(1);
    EXPECT_EQ(a->GetComponent<Recorder>(), nullptr);
    EXPECT_NE(a->GetComponent<Transform>(), nullptr);
}

TEST_F(LifecycleTest, DontDestroyOnLoadSurvivesSceneChange) {
    GameObject* kept = GameObject::Create("kept");
    GameObject* lost = GameObject::Create("lost");
    DontDestroyOnLoad(kept);
    Handle<GameObject> hk(kept), hl(lost);
    Content::SetRoots({GW_TEST_DATA_DIR});
    world.runtime().SetBuildList({"scenes/Empty.json"});
    // The scene change has taken effect once the next frame has run.
    world.runtime().LoadScene(0);
    world.Frames(1);
    EXPECT_TRUE(hk);
    EXPECT_FALSE(hl);
    EXPECT_EQ(world.runtime().ActiveSceneIndex(), 0);
}

TEST_F(LifecycleTest, FindsComponentsByClassInChildrenAndParents) {
    GameObject* root = GameObject::Create("root");
    GameObject* mid = GameObject::Create("mid", root);
    GameObject* leaf = GameObject::Create("leaf", mid);
    auto* deep = leaf->AddComponent<Recorder>();
    // Makes the leaf inactive as well, so the searches below miss it unless they pass true to
    // include inactive objects.
    mid->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), deep);
    // The search upwards begins with the object itself, and here it finds the leaf's own
    // component.
    EXPECT_EQ(leaf->GetComponentInParent<Recorder>(true), deep);
    EXPECT_EQ(world.runtime().FindComponent<Recorder>(), nullptr);
    EXPECT_EQ(world.runtime().FindComponents<Recorder>(true).size(), 1u);
    EXPECT_EQ(world.runtime().FindObject("leaf"), nullptr);
    EXPECT_EQ(world.runtime().FindObject("leaf", true), leaf);
    // A path lookup from a parent reaches inactive objects without being asked to.
    EXPECT_EQ(root->Find("mid/leaf"), leaf);
}

TEST_F(LifecycleTest, NewComponentsStartBeforeAnyUpdateOfTheirFirstFrame) {
    GameObject::Create("s")->AddComponent<Recorder>();
    world.Frames(1);
    // Throws away the first frame of "s", so that its Start does not appear in the comparison
    // below.
    Take();
    GameObject::Create("late")->AddComponent<Recorder>();
    EXPECT_EQ(Take(), (Calls{"late:Awake", "late:OnEnable"}));
    world.Frames(1);
    // The late object starts before the older one updates, and each phase finishes for both
    // objects before the next begins.
    EXPECT_EQ(Take(),
              (Calls{"late:Start", "s:Update", "late:Update", "s:LateUpdate", "late:LateUpdate"}));
}

}  // namespace
}  // namespace Engine::Testing
