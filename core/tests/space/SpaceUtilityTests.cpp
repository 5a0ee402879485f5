#include <cmath>
#include <memory>
#include <stdexcept>

#include <gtest/gtest.h>

#include "core/data/AIAvatarSpotResponse.h"
#include "core/data/ImageSpotResponse.h"
#include "core/notifications/Notifications.h"
#include "core/space/SpaceUtility.h"

namespace korvan {
namespace {

void ExpectNear(const Vector3& expected, const Vector3& actual) {
    EXPECT_NEAR(expected.x, actual.x, 1e-5f);
    EXPECT_NEAR(expected.y, actual.y, 1e-5f);
    EXPECT_NEAR(expected.z, actual.z, 1e-5f);
}

TEST(SpaceUtilityTest, IdentityPoseKeepsEverything) {
    const SpacePose identity(Vector3Zero, QuaternionIdentity, 1.0f);
    const Vector3 point(1.5f, -2.0f, 3.0f);
    const Quaternion turn = AngleAxis(30.0f, Vector3Up);
    ExpectNear(point, SpaceUtility::LocalToWorld(identity, point));
    ExpectNear(point, SpaceUtility::WorldToLocal(identity, point));
    EXPECT_TRUE(Approximately(turn, SpaceUtility::LocalToWorld(identity, turn)));
    EXPECT_TRUE(Approximately(turn, SpaceUtility::WorldToLocal(identity, turn)));
}

TEST(SpaceUtilityTest, TurnedScaledPoseMapsAndMapsBack) {
    const SpacePose pose(Vector3(1, 0, 0), AngleAxis(90.0f, Vector3Up), 2.0f);
    // A positive turn about up takes forward to right, so right goes to back (-z).
    const Vector3 world = SpaceUtility::LocalToWorld(pose, Vector3(1, 0, 0));
    ExpectNear(Vector3(1, 0, -2), world);
    ExpectNear(Vector3(1, 0, 0), SpaceUtility::WorldToLocal(pose, world));

    Vector3 position;
    Quaternion rotation;
    SpaceUtility::LocalToWorld(pose, Vector3(0, 0, 1), QuaternionIdentity, position, rotation);
    ExpectNear(Vector3(3, 0, 0), position);
    EXPECT_TRUE(Approximately(pose.Rotation, rotation));
    SpaceUtility::WorldToLocal(pose, position, rotation, position, rotation);
    ExpectNear(Vector3(0, 0, 1), position);
    EXPECT_TRUE(Approximately(QuaternionIdentity, rotation));
}

TEST(SpaceUtilityTest, ZeroScaleGivesFiniteLocalPositions) {
    const SpacePose pose(Vector3(1, 2, 3), QuaternionIdentity, 0.0f);
    const Vector3 local = SpaceUtility::WorldToLocal(pose, Vector3(2, 2, 3));
    EXPECT_TRUE(std::isfinite(local.x) && std::isfinite(local.y) && std::isfinite(local.z));
    ExpectNear(Vector3(1, 2, 3), SpaceUtility::LocalToWorld(pose, Vector3(5, 5, 5)));
}

TEST(SpaceUtilityTest, AnAIAvatarNeedsTheMicrophoneAndRulesOutNetworking) {
    auto space = std::make_shared<SpaceResponse>();
    space->Spots.push_back(std::make_shared<ImageSpotResponse>());
    EXPECT_FALSE(SpaceUtility::HasRequiredMicrophone(space));
    EXPECT_TRUE(SpaceUtility::IsNetworkingSupported(space));
    space->Spots.push_back(std::make_shared<AIAvatarSpotResponse>());
    EXPECT_TRUE(SpaceUtility::HasRequiredMicrophone(space));
    EXPECT_FALSE(SpaceUtility::IsNetworkingSupported(space));
    EXPECT_FALSE(SpaceUtility::HasRequiredMicrophone(std::shared_ptr<SpaceResponse>()));
    EXPECT_TRUE(SpaceUtility::IsNetworkingSupported(std::shared_ptr<SpaceResponse>()));
}

TEST(NotificationsTest, FailuresKeepTheirErrorAndTheFixedText) {
    const Guid space = Guid::NewGuid();
    const auto error = std::make_exception_ptr(std::runtime_error("server said no"));
    const AddSpaceLikeFailed failed(space, error);
    EXPECT_EQ("Failed to Like space", failed.Message());
    EXPECT_EQ(error, failed.Exception());
    EXPECT_EQ(space, failed.SpaceUuid());
    const INotification& removed = RemoveSpaceFromHistorySuccess(space);
    EXPECT_EQ("Space successfully removed from history", removed.Message());
}

}  // namespace
}  // namespace korvan
