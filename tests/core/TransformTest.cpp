/*
 * Checks how local position, rotation and scale combine along a parent chain, what reparenting
 * does to them, and that Euler angles survive conversion to a quaternion and back. Vectors are
 * compared per axis with a small absolute tolerance, since the rotation maths is not exact in
 * float.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/support/TestWorld.h"

namespace Engine::Testing {
namespace {

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(TransformTest, WorldPlacementComposesParents) {
    TestWorld world;
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent);
    parent->GetTransform().SetLocalPosition({10, 0, 0});
    parent->GetTransform().SetLocalEulerAngles({0, 0, 90});
    parent->GetTransform().SetLocalScale({2, 2, 2});
    child->GetTransform().SetLocalPosition({1, 0, 0});
    // The child's (1, 0, 0) is scaled to (2, 0, 0), turned 90 degrees about z to (0, 2, 0), then
    // moved by the parent's (10, 0, 0).
    ExpectNear(child->GetTransform().Position(), {10, 2, 0});
    ExpectNear(child->GetTransform().LossyScale(), {2, 2, 2});
    ExpectNear(child->GetTransform().EulerAngles(), {0, 0, 90});
}

TEST(TransformTest, ReparentingKeepsOrMovesWorldPosition) {
    TestWorld world;
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    GameObject* c = GameObject::Create("c");
    a->GetTransform().SetLocalPosition({5, 5, 0});
    b->GetTransform().SetLocalPosition({1, 2, 3});
    b->SetParent(a, true);
    ExpectNear(b->GetTransform().Position(), {1, 2, 3});
    // World minus parent: 1 - 5 = -4, 2 - 5 = -3, 3 - 0 = 3.
    ExpectNear(b->GetTransform().LocalPosition(), {-4, -3, 3});
    c->GetTransform().SetLocalPosition({1, 2, 3});
    c->SetParent(a, false);
    ExpectNear(c->GetTransform().Position(), {6, 7, 3});
    EXPECT_EQ(a->ChildCount(), 2u);
    c->SetSiblingIndex(0);
    EXPECT_EQ(a->Child(0), c);
}

TEST(TransformTest, EulerAnglesRoundTripThroughQuaternions) {
    // Angles come back in the 0 to 360 form: 350 must not return as -10.
    for (Vector3 e :
         {Vector3{30, 0, 0}, Vector3{0, 45, 0}, Vector3{10, 20, 30}, Vector3{350, 120, 5}}) {
        ExpectNear(Quaternion::Euler(e).EulerAngles(), e);
    }
}

TEST(TransformTest, ParentingUnderOwnDescendantIsRefused) {
    TestWorld world;
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b", a);
    b->GetTransform();
    // Accepting this would close a loop in which neither object has a root.
    a->SetParent(b);
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_TRUE(world.Logged("own descendant"));
}

}  // namespace
}  // namespace Engine::Testing
