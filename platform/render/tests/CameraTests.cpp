/*
 * Checks camera projection against points worked out by hand, then copying of settings, then which
 * cameras render in a frame and in what order. Each test makes its TestRuntime before its cameras.
 * The frame tests observe rendering through subscriptions to Rendered and advance time with Tick,
 * while Render draws outside the frame loop.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Camera.h"
#include "platform/render/Frustum.h"
#include "platform/render/tests/Support.h"
#include "platform/testing/TestRuntime.h"

namespace korvan::render::tests {
namespace {

using ::testing::ElementsAre;
using korvan::testing::TestRuntime;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(CameraProjectionTest, PerspectiveMapsTheAxisToTheCentreAndTheFrustumEdgesToTheCorners) {
    TestRuntime runtime;
    auto camera = AddCamera(200, 100);  // aspect 2
    camera->SetFieldOfView(90.0f);      // half-height = depth
    // The third component is depth in world units, not a 0..1 value, so it comes back unchanged.
    ExpectNear(camera->WorldToViewportPoint({0, 0, 7}), {0.5f, 0.5f, 7});
    // At depth 4 the half-height is 4 and, with aspect 2, the half-width is 8, so this point is
    // the top right corner.
    ExpectNear(camera->WorldToViewportPoint({8, 4, 4}), {1, 1, 4});
    ExpectNear(camera->WorldToViewportPoint({-8, -4, 4}), {0, 0, 4});
    ExpectNear(camera->WorldToScreenPoint({8, 0, 4}), {200, 50, 4});
}

TEST(CameraProjectionTest, OrthographicViewsAreParallel) {
    TestRuntime runtime;
    auto camera = AddCamera(100, 100);
    camera->SetOrthographic(true);
    // The size is half the view's height: with aspect 1 the view spans -2..2 on both axes at any
    // depth, so x = 2, y = -2 lands on (1, 0).
    camera->SetOrthographicSize(2.0f);
    camera->SetNearClipPlane(0.0f);
    ExpectNear(camera->WorldToViewportPoint({2, -2, 30}), {1, 0, 30});
    const Ray ray = camera->ViewportPointToRay({0.75f, 0.5f, 0});
    // Viewport x 0.75 is a quarter of the 4-unit width right of centre, hence x = 1; z is 0
    // because the near plane was put there.
    ExpectNear(ray.origin, {1, 0, 0});
    ExpectNear(ray.direction, Vector3Forward);
}

// The camera is moved and turned about three axes so that a mistake in the view transform or its
// inverse can't cancel out as it might at the origin.
TEST(CameraProjectionTest, ScreenPointToRayRoundTripsThroughAMovedCamera) {
    TestRuntime runtime;
    auto camera = AddCamera(320, 240);
    camera->GetTransform().SetPosition({3, -2, 5});
    camera->GetTransform().SetEulerAngles({20, 135, 10});
    for (const Vector2 screen : {Vector2(0, 0), Vector2(160, 120), Vector2(319, 7), Vector2(40, 230)}) {
        const Ray ray = camera->ScreenPointToRay({screen.x, screen.y, 0});
        // A ray starts on the near plane, not at the camera's position.
        const float depthOfOrigin = camera->WorldToViewportPoint(ray.origin).z;
        EXPECT_NEAR(depthOfOrigin, camera->NearClipPlane(), 1e-4f);
        const Vector3 back = camera->WorldToScreenPoint(ray.GetPoint(12.5f));
        EXPECT_NEAR(back.x, screen.x, 1e-2f);
        EXPECT_NEAR(back.y, screen.y, 1e-2f);
        // 12.5 is a distance along the ray, not a depth, so the way back must use the depth that
        // WorldToScreenPoint returned.
        ExpectNear(camera->ScreenToWorldPoint({screen.x, screen.y, back.z}), ray.GetPoint(12.5f), 1e-3f);
    }
}

TEST(CameraProjectionTest, FrustumPlanesKeepWhatTheCameraSees) {
    TestRuntime runtime;
    auto camera = AddCamera(100, 100);
    camera->SetFarClipPlane(50.0f);
    const auto planes = camera->FrustumPlanes();
    EXPECT_TRUE(TestPlanesAABB(planes, Bounds({0, 0, 10}, Vector3One)));
    EXPECT_TRUE(TestPlanesAABB(planes, Bounds({0, 0, 50}, Vector3One)));  // straddles the far plane
    EXPECT_FALSE(TestPlanesAABB(planes, Bounds({0, 0, -5}, Vector3One)));
    EXPECT_FALSE(TestPlanesAABB(planes, Bounds({0, 0, 52}, Vector3One)));
    // Its depth lies between near and far, so only a side plane can reject this box.
    EXPECT_FALSE(TestPlanesAABB(planes, Bounds({30, 0, 10}, Vector3One)));
}

TEST(CameraTest, CopyFromTakesEverySettingButNotThePose) {
    TestRuntime runtime;
    auto source = AddCamera(10, 10);
    source->SetFieldOfView(33.0f);
    source->SetCullingMask(0x5u);
    source->SetOrthographic(true);
    // Moved off the origin so that a copied pose would show in the check below.
    source->GetTransform().SetPosition({1, 2, 3});
    auto copy = engine::GameObject::Create("copy")->AddComponent<Camera>();
    copy->CopyFrom(*source);
    EXPECT_EQ(copy->FieldOfView(), 33.0f);
    EXPECT_EQ(copy->CullingMask(), 0x5u);
    EXPECT_TRUE(copy->Orthographic());
    EXPECT_EQ(copy->TargetTexture(), source->TargetTexture());
    ExpectNear(copy->GetTransform().Position(), Vector3Zero);
    // Reset also drops the target texture that CopyFrom brought along.
    copy->Reset();
    EXPECT_EQ(copy->FieldOfView(), 60.0f);
    EXPECT_EQ(copy->TargetTexture(), nullptr);
}

TEST(CameraFrameTest, EnabledCamerasRenderEachFrameByDepthAndReportInThatOrder) {
    TestRuntime runtime;
    // Declared before the subscriptions, so it outlives the callbacks that write to it.
    std::vector<std::string> journal;
    std::vector<DisposablePtr> subscriptions;
    // The depths are out of order on purpose: rendering in creation order would give 2, -1, 0.
    for (float depth : {2.0f, -1.0f, 0.0f, 5.0f}) {
        auto camera = AddCamera(4, 4);
        camera->SetDepth(depth);
        camera->SetEnabled(depth != 5.0f);  // a disabled camera renders only on request
        subscriptions.push_back(camera->Rendered().Subscribe([&journal, depth] {
            journal.push_back(std::to_string(static_cast<int>(depth)));
        }));
    }
    // Two frames, so the sorted sequence must appear twice in full, not each camera twice in a
    // row.
    runtime.Tick(2);
    EXPECT_THAT(journal, ElementsAre("-1", "0", "2", "-1", "0", "2"));
}

TEST(CameraFrameTest, EachNewRuntimeRendersItsCameras) {
    // The second pass fails if rendering depends on something set up only for the first runtime.
    for (int run = 0; run < 2; ++run) {
        TestRuntime runtime;
        auto camera = AddCamera(2, 2);
        camera->SetEnabled(true);
        int rendered = 0;
        auto subscription = camera->Rendered().Subscribe([&] { ++rendered; });
        runtime.Tick(3);
        EXPECT_EQ(rendered, 3) << "run " << run;
    }
}

TEST(CameraFrameTest, ACameraOnAnInactiveObjectRendersOnRequest) {
    TestRuntime runtime;
    auto camera = AddCamera(2, 2);
    camera->SetBackgroundColor({0, 1, 0, 1});
    camera->GetGameObject().SetActive(false);
    int rendered = 0;
    auto subscription = camera->Rendered().Subscribe([&] { ++rendered; });
    runtime.Tick();
    EXPECT_EQ(rendered, 0);
    camera->Render();
    EXPECT_EQ(rendered, 1);
    // Nothing is drawn over the background, so its green 1.0 reads back as byte 255.
    EXPECT_EQ(PixelOf(*camera, 1, 1), Color32(0, 255, 0, 255));
}

}  // namespace
}  // namespace korvan::render::tests
