// The animator's passes after sampling: root motion handed from the root bone to the object, and
// the look-at goal turning a humanoid rig's spine, head and eyes.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/testing/TestRuntime.h"

namespace korvan::engine::tests {
namespace {

using korvan::testing::TestRuntime;

// A standing rig facing +z: hips, spine, chest, neck and head up the y axis, two eyes in front.
struct Rig {
    Ref<GameObject> body = GameObject::Create("Body");
    Ref<Animator> animator;
    Ref<Transform> hips, spine, chest, neck, head, leftEye, rightEye;

    explicit Rig(std::shared_ptr<const AnimatorController> controller) {
        const auto bone = [](const char* name, const Ref<Transform>& parent, Vector3 at) {
            auto object = GameObject::Create(name, parent);
            object->GetTransform().SetLocalPosition(at);
            return Ref<Transform>(&object->GetTransform());
        };
        hips = bone("Hips", Ref<Transform>(&body->GetTransform()), {0, 1, 0});
        spine = bone("Spine", hips, {0, 0.1f, 0});
        chest = bone("Chest", spine, {0, 0.3f, 0});
        neck = bone("Neck", chest, {0, 0.3f, 0});
        head = bone("Head", neck, {0, 0.1f, 0});
        leftEye = bone("LeftEye", head, {-0.03f, 0.05f, 0.08f});
        rightEye = bone("RightEye", head, {0.03f, 0.05f, 0.08f});
        animator = body->AddComponent<Animator>();
        animator->SetController(std::move(controller));
        animator->SetBoneTransform(HumanBodyBones::Spine, spine);
        animator->SetBoneTransform(HumanBodyBones::Chest, chest);
        animator->SetBoneTransform(HumanBodyBones::Neck, neck);
        animator->SetBoneTransform(HumanBodyBones::Head, head);
        animator->SetBoneTransform(HumanBodyBones::LeftEye, leftEye);
        animator->SetBoneTransform(HumanBodyBones::RightEye, rightEye);
    }
};

std::shared_ptr<AnimatorController> Standing() {
    auto controller = std::make_shared<AnimatorController>();
    controller->layers.push_back({"Base", {{"Stand", std::make_shared<AnimationClip>("stand", 1.0f), 1, true}}});
    return controller;
}

// Walks the hips 2 m ahead in 2 s and starts again; `turnDegrees` turns them about up on the way.
std::shared_ptr<AnimatorController> Walking(float turnDegrees = 0) {
    auto walk = std::make_shared<AnimationClip>("walk", 2.0f, WrapMode::Loop);
    walk->SetSampler([turnDegrees](GameObject& root, float seconds, float) {
        auto hips = root.GetTransform().Find("Hips");
        hips->SetLocalPosition({0, 1, seconds});
        hips->SetLocalRotation(AngleAxis(turnDegrees * seconds / 2.0f, Vector3Up));
    });
    auto controller = std::make_shared<AnimatorController>();
    controller->layers.push_back({"Base", {{"Walk", walk, 1, true}}});
    return controller;
}

// The direction a bone faces, in degrees to the right of +z (about up) and up from level.
Vector2 Heading(const Transform& bone) {
    const Vector3 f = bone.Forward();
    const float degrees = 180.0f / 3.14159265f;
    return {std::atan2(f.x, f.z) * degrees, std::asin(std::clamp(f.y, -1.0f, 1.0f)) * degrees};
}

class AnimatorPassTest : public ::testing::Test {
protected:
    TestRuntime runtime;
};

struct LookAtCase {
    const char* what;
    float weight, body, head, eyes, clamp;
    Vector3 target;
    float chestHeading, headHeading;  // degrees to the right
    bool eyesOnTarget;                // else they keep facing where the head faces
};

// How far `bone` faces away from `target`, in degrees.
float Miss(const Transform& bone, const Vector3& target) { return Angle(bone.Forward(), target - bone.Position()); }

TEST_F(AnimatorPassTest, LookAtTurnsTheRigTowardTheTargetByItsWeightsWithinTheClamp) {
    // The head stands at (0, 1.8, 0); the targets are level with it.
    const float headHeight = 1.8f;
    const Vector3 right45{1, headHeight, 1}, right135{1, headHeight, -1};
    const LookAtCase cases[] = {
        {"head only", 1, 0, 1, 0, 0.5f, right45, 0, 45, false},
        {"half the weight", 0.5f, 0, 1, 0, 0.5f, right45, 0, 22.5f, false},
        {"the body takes half", 1, 1, 1, 0, 0.5f, right45, 22.5f, 45, false},
        {"clamped at 90 degrees", 1, 0, 1, 0, 0.5f, right135, 0, 90, false},
        {"clamped at 45 degrees", 1, 0, 1, 0, 0.75f, right135, 0, 45, false},
        {"no clamp", 1, 0, 1, 0, 0, right135, 0, 135, false},
        {"straight behind turns about up", 1, 0, 1, 0, 0.5f, {0, headHeight, -1}, 0, 90, false},
        {"fully clamped", 1, 1, 1, 1, 1, right45, 0, 0, false},
        {"eyes only", 1, 0, 0, 1, 0.5f, right45, 0, 0, true},
        {"eyes and head", 1, 0, 1, 1, 0.5f, right45, 0, 45, true},
        {"no weight", 0, 1, 1, 1, 0, right45, 0, 0, false},
    };
    for (const auto& c : cases) {
        Rig rig(Standing());
        auto trigger = rig.body->AddComponent<AnimatorPassTrigger>();
        auto listening = trigger->OnAnimatorIKAsObservable().Subscribe([&](rx::Unit) {
            rig.animator->SetLookAtPosition(c.target);
            rig.animator->SetLookAtWeight(c.weight, c.body, c.head, c.eyes, c.clamp);
        });
        // Every step starts from the animated pose: the turn does not add up over frames.
        for (int frame = 0; frame < 3; ++frame) rig.animator->Step(0.1f);
        EXPECT_NEAR(Heading(*rig.chest).x, c.chestHeading, 0.5f) << c.what;
        EXPECT_NEAR(Heading(*rig.head).x, c.headHeading, 0.5f) << c.what;
        EXPECT_NEAR(Heading(*rig.head).y, 0.0f, 0.5f) << c.what;
        for (const auto& eye : {rig.leftEye, rig.rightEye}) {
            if (c.eyesOnTarget)
                EXPECT_LT(Miss(*eye, c.target), 0.5f) << c.what;  // each from its own place
            else
                EXPECT_NEAR(Heading(*eye).x, c.headHeading, 0.5f) << c.what;
        }

        // A pass that sets no goal leaves the animated pose.
        listening->Dispose();
        rig.animator->Step(0.1f);
        EXPECT_NEAR(Heading(*rig.head).x, 0.0f, 1e-3f) << c.what;
    }
}

TEST_F(AnimatorPassTest, TheHeadAlsoLooksUpAndARigWithoutAHeadIsLeftAlone) {
    Rig rig(Standing());
    auto trigger = rig.body->AddComponent<AnimatorPassTrigger>();
    Vector3 target{0, 2.8f, 1};  // 45 degrees up
    auto listening = trigger->OnAnimatorIKAsObservable().Subscribe([&](rx::Unit) {
        rig.animator->SetLookAtPosition(target);
        rig.animator->SetLookAtWeight(1);
    });
    rig.animator->Step(0.1f);
    EXPECT_LT(Miss(*rig.head, target), 0.5f);
    EXPECT_GT(Heading(*rig.neck).y, 15.0f);  // the neck takes its part

    rig.animator->SetBoneTransform(HumanBodyBones::Head, {});
    EXPECT_FALSE(rig.animator->IsHuman());
    rig.animator->Step(0.1f);
    EXPECT_NEAR(Heading(*rig.neck).y, 0.0f, 1e-3f);
}

struct RootMotionCase {
    const char* what;
    float objectHeading;  // degrees about up
    float turnDegrees;    // the clip's turn of the hips over one cycle
    int steps;
    float stepSeconds;
    Vector3 expectedPosition;
    float expectedHeading;
};

TEST_F(AnimatorPassTest, RootMotionMovesTheObjectAndHoldsTheRootBone) {
    const RootMotionCase cases[] = {
        {"within a cycle", 0, 0, 3, 0.5f, {0, 0, 1.5f}, 0},
        {"across the clip's restart", 0, 0, 5, 0.5f, {0, 0, 2.5f}, 0},
        {"several cycles in one step", 0, 0, 1, 5.0f, {0, 0, 5.0f}, 0},
        {"along the object's own forward", 90, 0, 3, 0.5f, {1.5f, 0, 0}, 90},
        // The clip moves the hips straight ahead while turning them: so does the object.
        {"turning on the way", 0, 90, 4, 0.5f, {0, 0, 2.0f}, 90},
    };
    for (const auto& c : cases) {
        Rig rig(Walking(c.turnDegrees));
        rig.body->GetTransform().SetRotation(AngleAxis(c.objectHeading, Vector3Up));
        rig.animator->SetRootBone(rig.hips);
        rig.animator->SetApplyRootMotion(true);
        for (int i = 0; i < c.steps; ++i) rig.animator->Step(c.stepSeconds);
        EXPECT_NEAR(Heading(rig.body->GetTransform()).x, c.expectedHeading, 0.1f) << c.what;
        // The hips stay where they were, over the object's origin.
        EXPECT_TRUE(Approximately(rig.hips->LocalPosition(), Vector3(0, 1, 0))) << c.what;
        EXPECT_NEAR(QuaternionAngle(rig.hips->LocalRotation(), QuaternionIdentity), 0.0f, 0.01f) << c.what;
        const Vector3 at = rig.body->GetTransform().Position();
        EXPECT_NEAR(glm::distance(at, c.expectedPosition), 0.0f, 1e-3f) << c.what << " at " << at.x << ", " << at.z;
    }
}

TEST_F(AnimatorPassTest, AMovementListenerDecidesAboutTheRootMotion) {
    // Without root motion the bone walks away from the object.
    Rig still(Walking());
    still.animator->SetRootBone(still.hips);
    still.animator->Step(0.5f);
    EXPECT_TRUE(Approximately(still.body->GetTransform().Position(), Vector3Zero));
    EXPECT_NEAR(still.hips->LocalPosition().z, 0.5f, 1e-4f);

    // A listener takes the motion over, even with root motion off, and applies it when it likes.
    Rig rig(Walking());
    rig.animator->SetRootBone(rig.hips);
    auto trigger = rig.body->AddComponent<AnimatorPassTrigger>();
    bool apply = false;
    int moves = 0;
    float stepSeconds = 0.5f;
    auto listening = trigger->OnAnimatorMoveAsObservable().Subscribe([&](rx::Unit) {
        ++moves;
        EXPECT_NEAR(rig.animator->DeltaPosition().z, stepSeconds, 1e-4f);
        if (apply) rig.animator->ApplyBuiltinRootMotion();
    });
    rig.animator->Step(0.5f);
    EXPECT_TRUE(Approximately(rig.body->GetTransform().Position(), Vector3Zero));
    EXPECT_NEAR(rig.hips->LocalPosition().z, 0.0f, 1e-4f);
    apply = true;
    rig.animator->Step(0.5f);
    EXPECT_NEAR(rig.body->GetTransform().Position().z, 0.5f, 1e-4f);
    EXPECT_EQ(moves, 2);

    // The frame loop runs the passes with the frame time.
    stepSeconds = 0.25f;
    runtime.SetFrameSeconds(stepSeconds);
    runtime.Tick(2);
    EXPECT_NEAR(rig.body->GetTransform().Position().z, 1.0f, 1e-3f);
}

}  // namespace
}  // namespace korvan::engine::tests
