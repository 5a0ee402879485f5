/*
 * Checks how transforms combine down a parent-child hierarchy: world and local poses, reparenting,
 * scale, Euler angles, the change flag, LookAt, sibling order and look-up by path. The tests share
 * a fixture with a runtime, a parent object and a child under it, both starting afresh for each
 * test. Expected values are worked out by hand or taken from the inverse operation, and vectors
 * are compared within a tolerance.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/testing/TestRuntime.h"

namespace korvan::engine {
namespace {

using korvan::testing::TestRuntime;

// Compares axis by axis with non-fatal checks, so one wrong axis still lets the others be
// reported.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class TransformTest : public ::testing::Test {
protected:
    // Members are constructed in declaration order: the runtime exists before the first object is
    // created, and the parent before the child that needs its transform. Destruction runs the
    // other way round.
    TestRuntime runtime;
    Ref<GameObject> parent = GameObject::Create("parent");
    Ref<GameObject> child = GameObject::Create("child", parent->GetTransform());

    Transform& Parent() { return parent->GetTransform(); }
    Transform& Child() { return child->GetTransform(); }
};

TEST_F(TransformTest, WorldPoseComposesThroughTheParent) {
    Parent().SetLocalPosition({1, 2, 3});
    Parent().SetLocalEulerAngles({0, 90, 0});
    Parent().SetLocalScale({2, 2, 2});
    Child().SetLocalPosition({1, 0, 0});

    // A heading of 90° turns +x to -z; the parent's scale doubles the offset.
    ExpectNear(Child().Position(), {1, 2, 1});
    ExpectNear(Child().Forward(), Vector3Right);
    ExpectNear(Child().Right(), {0, 0, -1});
    ExpectNear(Child().EulerAngles(), {0, 90, 0});

    const Vector3 somewhere(-4, 7, 0.5f);
    // A round trip through the inverse must give the point back, whatever the parent's position,
    // rotation and scale.
    ExpectNear(Parent().TransformPoint(Parent().InverseTransformPoint(somewhere)), somewhere);
    ExpectNear(Parent().InverseTransformPoint(Child().Position()), Child().LocalPosition());
    // A direction is only rotated and keeps length 1, while a vector is also scaled: (0, 0, 1)
    // becomes (0, 0, 2), then (2, 0, 0). Neither takes up the parent's position.
    ExpectNear(Parent().TransformDirection({0, 0, 1}), Vector3Right);
    ExpectNear(Parent().TransformVector({0, 0, 1}), {2, 0, 0});
    ExpectNear(Parent().InverseTransformVector({2, 0, 0}), {0, 0, 1});
    const glm::vec4 viaMatrix = Child().LocalToWorldMatrix() * glm::vec4(0, 0, 0, 1);
    ExpectNear(Vector3(viaMatrix), Child().Position());

    // Setting a world position has to solve for the local one, which is the world point seen from
    // the parent.
    Child().SetPosition({0, 0, 0});
    ExpectNear(Child().Position(), {0, 0, 0});
    ExpectNear(Child().LocalPosition(), Parent().InverseTransformPoint({0, 0, 0}));
    Child().SetRotation(QuaternionIdentity);
    EXPECT_TRUE(Approximately(Child().Rotation(), QuaternionIdentity));
    // The parent's heading is 90°, so an unrotated world pose needs a local heading of -90°, read
    // back as 270°.
    ExpectNear(Child().LocalEulerAngles(), {0, 270, 0});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseOrTheLocalValues) {
    Parent().SetLocalPosition({10, 0, 0});
    Parent().SetLocalEulerAngles({0, 0, 90});
    Parent().SetLocalScale({2, 2, 2});
    auto other = GameObject::Create("other");
    other->GetTransform().SetLocalPosition({0, 5, 0});
    other->GetTransform().SetLocalEulerAngles({0, 45, 0});
    other->GetTransform().SetLocalScale({4, 4, 4});
    Child().SetLocalPosition({1, 1, 0});

    // The world pose is recorded before the move, as the new parent differs in position, rotation
    // and scale.
    const Vector3 position = Child().Position();
    const Quaternion rotation = Child().Rotation();
    const Vector3 scale = Child().LossyScale();
    Child().SetParent(other->GetTransform(), true);
    EXPECT_EQ(Child().Parent(), other->GetTransform());
    ExpectNear(Child().Position(), position);
    EXPECT_TRUE(Approximately(Child().Rotation(), rotation));
    ExpectNear(Child().LossyScale(), scale);

    const Vector3 local = Child().LocalPosition();
    Child().SetParent(Parent(), false);
    ExpectNear(Child().LocalPosition(), local);
    // The world scale of 2 was kept under a parent scaled by 4, so the local scale became 0.5.
    // Keeping that local value under a parent scaled by 2 gives 0.5 * 2 = 1.
    ExpectNear(Child().LossyScale(), {1, 1, 1});

    Child().SetParent(nullptr);
    EXPECT_EQ(Child().Parent(), nullptr);
    // Losing its parent makes the child a root of the same scene; it does not leave the scene.
    EXPECT_EQ(child->GetScene(), parent->GetScene());
    EXPECT_THROW(Parent().SetParent(Parent()), std::invalid_argument);
    // The child goes back under the parent so that the next call would close a cycle, which is
    // refused just like an object being its own parent.
    Child().SetParent(Parent());
    EXPECT_THROW(Parent().SetParent(Child()), std::invalid_argument);
}

TEST_F(TransformTest, LossyScaleMultipliesDownTheHierarchy) {
    Parent().SetLocalScale({2, 3, 4});
    Child().SetLocalScale({0.5f, 1, 2});
    // Without rotation the axes multiply separately: 2 * 0.5, 3 * 1 and 4 * 2.
    ExpectNear(Child().LossyScale(), {1, 3, 8});
    // A uniform scale survives any rotation.
    Parent().SetLocalScale({3, 3, 3});
    Parent().SetLocalEulerAngles({20, 40, 60});
    Child().SetLocalScale({1, 1, 1});
    ExpectNear(Child().LossyScale(), {3, 3, 3});
}

TEST_F(TransformTest, EulerAnglesAreNormalisedWhateverWasSet) {
    Child().SetLocalEulerAngles({-10, 370, 0});
    // Angles come back in the range from 0 to 360: -10 reads as 350 and 370 as 10. The tolerance
    // is wider here because the values are degrees in the hundreds.
    ExpectNear(Child().LocalEulerAngles(), {350, 10, 0}, 2e-3f);
    Child().SetEulerAngles({0, -45, 0});
    ExpectNear(Child().EulerAngles(), {0, 315, 0}, 2e-3f);
}

TEST_F(TransformTest, HasChangedStartsSetFollowsEveryPoseChangeAndOnlyCodeClearsIt) {
    EXPECT_TRUE(Child().HasChanged());
    // Both flags are cleared, since a new transform starts with its flag set and would hide the
    // changes tested below.
    Parent().SetHasChanged(false);
    Child().SetHasChanged(false);
    // A frame in which nothing moves must not raise the flag.
    runtime.Tick();
    EXPECT_FALSE(Child().HasChanged());

    Child().SetLocalPosition(Child().LocalPosition());  // no change, no flag
    EXPECT_FALSE(Child().HasChanged());

    Parent().SetLocalEulerAngles({0, 10, 0});  // through the parent
    EXPECT_TRUE(Parent().HasChanged());
    EXPECT_TRUE(Child().HasChanged());

    Child().SetHasChanged(false);
    Child().SetLocalScale({2, 2, 2});
    EXPECT_TRUE(Child().HasChanged());

    Child().SetHasChanged(false);
    // The parent is turned by 10°, so detaching changes either the local or the world rotation,
    // whichever of them is not kept.
    Child().SetParent(nullptr);
    EXPECT_TRUE(Child().HasChanged());
}

TEST_F(TransformTest, LookAtTurnsForwardToTheTarget) {
    Child().SetParent(nullptr);
    Child().SetPosition({1, 0, 1});
    // The target lies 4 units along +x at the same height, so forward becomes +x, a heading of
    // 90°, and up stays upright.
    Child().LookAt({5, 0, 1});
    ExpectNear(Child().Forward(), Vector3Right);
    ExpectNear(Child().Up(), Vector3Up);
    ExpectNear(Child().EulerAngles(), {0, 90, 0}, 2e-3f);

    Child().LookAt(Child().Position());  // no direction: no turn
    ExpectNear(Child().Forward(), Vector3Right);
}

TEST_F(TransformTest, SiblingsAndFind) {
    auto second = GameObject::Create("second", Parent());
    auto third = GameObject::Create("third", Parent());
    GameObject::Create("leaf", second->GetTransform());
    // The order is child 0, second 1, third 2; the leaf belongs to second and does not count.
    EXPECT_EQ(third->GetTransform().GetSiblingIndex(), 2);

    third->GetTransform().SetAsFirstSibling();
    EXPECT_EQ(Parent().GetChild(0).GetGameObject().Name(), "third");
    EXPECT_EQ(Child().GetSiblingIndex(), 1);
    // An index past the end is clamped to the last place, here 2, whereas GetChild below throws
    // for an index out of range.
    third->GetTransform().SetSiblingIndex(99);
    EXPECT_EQ(third->GetTransform().GetSiblingIndex(), 2);
    EXPECT_THROW(Parent().GetChild(3), std::out_of_range);

    // Roots are ordered within their scene too.
    const int rootIndex = parent->GetTransform().GetSiblingIndex();
    auto root = GameObject::Create("root");
    // A new root is appended after the existing ones, so it directly follows the parent.
    EXPECT_EQ(root->GetTransform().GetSiblingIndex(), rootIndex + 1);
    root->GetTransform().SetAsFirstSibling();
    EXPECT_EQ(parent->GetScene().GetRootGameObjects().front(), root);

    // This also makes the leaf inactive in the hierarchy, which separates the two look-ups: one
    // through a transform still reaches it, the global one does not.
    second->SetActive(false);
    EXPECT_EQ(Parent().Find("second/leaf")->GetGameObject().Name(), "leaf");  // inactive ones too
    EXPECT_EQ(Parent().Find("second/none"), nullptr);
    EXPECT_EQ(GameObject::Find("leaf"), nullptr);  // only active objects
    EXPECT_EQ(GameObject::Find("parent/third"), third);
    EXPECT_EQ(GameObject::Find("/third"), nullptr);  // not a root
    EXPECT_EQ(GameObject::Find("/parent"), parent);
    EXPECT_TRUE(Parent().Find("third")->IsChildOf(Parent()));
    EXPECT_EQ(&Child().Root(), &Parent());
}

}  // namespace
}  // namespace korvan::engine
