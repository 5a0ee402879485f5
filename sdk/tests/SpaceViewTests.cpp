// The space object places and hides its content through the space view: what the host does to the
// "KorvanSpace" object reaches the content object, "[Spots]" and the spots.

#include <gtest/gtest.h>

#include "core/data/BlocksSpotResponse.h"
#include "core/data/ImageSpotResponse.h"
#include "core/data/UnknownSpotResponse.h"
#include "core/tests/space/TestSpots.h"
#include "platform/engine/Transform.h"
#include "sdk/tests/SpaceHarness.h"

using namespace korvan;
using namespace korvan::testing;

namespace {

// Compares by distance with a small tolerance, because turning through a quaternion and scaling
// leave float rounding that an exact comparison would trip over.
bool Near(const Vector3& a, const Vector3& b) { return glm::length(a - b) < 1e-4f; }

std::shared_ptr<SpotTemplates> ImageTemplates() {
    auto templates = std::make_shared<SpotTemplates>();
    templates->ImageSpotTemplate = DrivenSpotTemplate<ImageSpotResponse>();
    templates->UnknownSpotTemplate = DrivenSpotTemplate<UnknownSpotResponse>();
    templates->BlocksSpotTemplate = DrivenSpotTemplate<BlocksSpotResponse>();
    return templates;
}

}  // namespace

TEST(SpaceView, MovingTheSpaceObjectMovesTheContentAtTheEndOfThatFrameAndDisablingItHidesTheSpots) {
    SpaceHarness harness(ImageTemplates());
    auto space = KorvanSDK::LoadSpace(Space({Spot<ImageSpotResponse>("a")}));
    auto model = space->GetSpaceModel();
    auto spot = model->Spots()[0];
    // Activated up front, so that the false read further down is caused by disabling the space
    // object and not by a spot that was never shown.
    spot->SetActive().Execute(true);
    harness.Tick();
    const auto content = model->SceneObject();
    const auto spots = content->GetTransform().Find("[Spots]");
    ASSERT_TRUE(spots);

    auto& transform = space->GetTransform();
    transform.SetPosition(Vector3(5, 0, 1));
    transform.SetRotation(EulerToQuaternion(Vector3(0, 90, 0)));
    transform.SetLocalScale(Vector3(2));
    EXPECT_TRUE(Near(content->GetTransform().Position(), Vector3(0)));  // not before the frame ends
    harness.Tick();
    EXPECT_TRUE(Near(content->GetTransform().Position(), Vector3(5, 0, 1)));
    // The local point (0,0,1) is doubled to (0,0,2), turned 90 degrees about y to (2,0,0) and
    // moved by (5,0,1), which gives (7,0,1).
    EXPECT_TRUE(Near(spots->TransformPoint(Vector3(0, 0, 1)), Vector3(7, 0, 1)));  // turned and scaled

    EXPECT_TRUE(spot->IsActive().Value());
    // Unlike the move, hiding needs no tick: the checks read the result directly after the call.
    space->GetGameObject().SetActive(false);
    EXPECT_FALSE(spots->GetGameObject().ActiveSelf());
    EXPECT_FALSE(spot->SceneObject()->ActiveInHierarchy());
    EXPECT_FALSE(spot->IsActive().Value());
    // Only "[Spots]" is switched off; the content object above it stays active.
    EXPECT_TRUE(content->ActiveSelf());
    space->GetGameObject().SetActive(true);
    // The spot comes back without a second SetActive command, so hiding the space did not lose the
    // spot's own state.
    EXPECT_TRUE(spot->IsActive().Value());
}
