/*
 * Checks how a space is placed so that an augmented-image spot inside it coincides with the
 * tracked image, and how anchor properties, the stream of anchor spots and pincode errors are
 * read. Records come from JSON through the core serializer and are wrapped in models, while the
 * fixture supplies the transforms of origin, trackables and image. The utility hands its pose to a
 * callback, which the tests capture and compare with the image's pose or with figures worked out
 * by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/ar/ARAnchorSpotUtility.h"
#include "app/ar/SpaceUtility.h"
#include "backend/http/KorvanBackendException.h"
#include "core/space/SpaceModel.h"
#include "core/tests/json/TestSerializers.h"
#include "platform/engine/GameObject.h"
#include "platform/rx/Subject.h"
#include "platform/testing/TestRuntime.h"

namespace korvan::app {
namespace {

using engine::GameObject;
using engine::Ref;

// Takes JSON members without outer braces or a leading comma. The guid ends in the length of the
// text modulo 10, so a text of 21 characters gives 1 and two texts can share a guid; the stream
// test tells its spots apart by pointer.
std::shared_ptr<AugmentedImageSpotResponse> ImageRecord(const std::string& fields) {
    auto spot = korvan::testing::CoreSerializer().Deserialize<std::shared_ptr<SpotResponse>>(
        R"({"type":14,"guid":"6c1f4a3e-0000-4000-8000-00000000000)" + std::to_string(fields.size() % 10) + R"(")" +
        (fields.empty() ? "" : "," + fields) + "}");
    // The cast gives null for another spot type, so the type number above must stay the one the
    // serializer maps to augmented images.
    return std::dynamic_pointer_cast<AugmentedImageSpotResponse>(spot);
}

// The model gets an empty object reference, so the spot's pose can come from the record alone.
std::shared_ptr<AugmentedImageSpotModel> ImageSpot(const std::string& fields) {
    return std::make_shared<AugmentedImageSpotModel>(std::make_shared<Ref<GameObject>>(), ImageRecord(fields));
}

struct Placement {
    Vector3 position;
    Quaternion rotation;
};

struct AnchorFixture : ::testing::Test {
    // Declared first, so it is constructed before the game objects below and destroyed after them.
    korvan::testing::TestRuntime runtime;
    Ref<GameObject> origin = GameObject::Create("AR Session Origin");
    Ref<GameObject> trackables = GameObject::Create("Trackables", Ref<engine::Transform>(&origin->GetTransform()));
    // The image hangs below the trackables, which hang below the origin, so its local pose is
    // relative to the trackables. The space has no parent here and its pose is a world pose.
    Ref<GameObject> image = GameObject::Create("Image", Ref<engine::Transform>(&trackables->GetTransform()));
    Ref<GameObject> space = GameObject::Create("Space");

    // Returns the pose that the utility passes to its callback. The callback writes to a local by
    // reference, so it has to run before the utility returns.
    Placement Place(const AugmentedImageSpotModel& spot) {
        Placement placed;
        ARAnchorSpotUtility::PlaceSpaceOnAnchorRelativeToSpot(
            [&](const engine::Transform& content, const Vector3& p, const Quaternion& r) {
                EXPECT_EQ(&content, &space->GetTransform());
                placed = {p, r};
            },
            origin->GetTransform(), space->GetTransform(), spot, image->GetTransform());
        return placed;
    }
};

TEST_F(AnchorFixture, TheSpotMeetsThePrintedImage) {
    struct Case {
        const char* name;
        const char* spot;
        float originScale;
        Vector3 imagePosition;
        Vector3 imageEuler;
    };
    const Case cases[] = {
        {"floor", R"("orientation":0,"position":{"x":1,"y":0,"z":2},"rotation":{"x":0,"y":90,"z":0})", 1.0f,
         {0.5f, 0, 1}, {0, 0, 0}},
        {"wall", R"("orientation":1,"position":{"x":0,"y":1.5,"z":0},"rotation":{"x":0,"y":0,"z":0})", 1.0f,
         {0, 1, 3}, {0, 180, 0}},
        {"origin scale 0.5", R"("orientation":0,"position":{"x":1,"y":0,"z":2},"rotation":{"x":0,"y":90,"z":0})",
         0.5f, {0.5f, 0, 1}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        origin->GetTransform().SetLocalScale(Vector3(c.originScale));
        // The lift of 2 makes the trackables' frame differ from the world, so a mix-up of local
        // and world positions shows in the height.
        trackables->GetTransform().SetLocalPosition({0, 2, 0});
        image->GetTransform().SetLocalPosition(c.imagePosition);
        image->GetTransform().SetLocalRotation(EulerToQuaternion(c.imageEuler));
        const auto spot = ImageSpot(c.spot);
        const auto& record = *spot->Response();
        const Placement placed = Place(*spot);

        // Shown from the placed pose, the spot's own pose lands on the image's (in the image's
        // parent frame, the spot's offset divided by the origin's scale).
        const Quaternion offset = record.Orientation() == AugmentedImageOrientation::Wall
                                      ? ARAnchorSpotUtility::WallRotationOffset()
                                      : QuaternionIdentity;
        // Composed from right to left: the wall offset, the spot's rotation in the space, then the
        // placed rotation of the space must give the image's local rotation. With a spot turned by
        // 90 and an unturned image, the space is turned by -90.
        EXPECT_TRUE(Approximately(placed.rotation * EulerToQuaternion(record.Rotation) * offset,
                                  image->GetTransform().LocalRotation()))
            << c.name;
        // The placed position is a world position and is first brought into the trackables' frame.
        // For the case with scale 0.5, the offset (1, 0, 2) becomes (2, 0, 4), turned by -90 it is
        // (-4, 0, 2), and the space therefore sits at (4.5, 0, -1) there.
        const Vector3 spotLocal = trackables->GetTransform().InverseTransformPoint(placed.position) +
                                  placed.rotation * (record.Position / c.originScale);
        EXPECT_TRUE(Approximately(spotLocal, image->GetTransform().LocalPosition())) << c.name;
    }

    // The floor case by hand: turned back by 90 degrees, moved back by (1, 0, 2) from (0.5, 0, 1),
    // then lifted by the trackables' 2 m (at scale 1).
    origin->GetTransform().SetLocalScale(Vector3(1.0f));
    image->GetTransform().SetLocalPosition({0.5f, 0, 1});
    image->GetTransform().SetLocalRotation(QuaternionIdentity);
    // The trackables still carry the lift of 2 from the loop. Turning (1, 0, 2) by -90 gives (-2,
    // 0, 1), and (0.5, 0, 1) minus that is (2.5, 0, 0) before the lift.
    const auto placed = Place(*ImageSpot(cases[0].spot));
    EXPECT_TRUE(Approximately(placed.position, Vector3(2.5f, 2.0f, 0.0f)));
    EXPECT_TRUE(Approximately(placed.rotation, EulerToQuaternion({0, -90, 0})));
}

TEST_F(AnchorFixture, UnusableScalesAndWidthsGiveFinitePoses) {
    // A zero on one axis is enough to make a division by the scale infinite; the pose has to stay
    // finite all the same.
    origin->GetTransform().SetLocalScale(Vector3(0.0f, 1, 1));
    const auto placed = Place(*ImageSpot(R"("position":{"x":1,"y":0,"z":2})"));
    EXPECT_TRUE(std::isfinite(placed.position.x) && std::isfinite(placed.position.z));
    // The origin's scale is the inverse of the space's scale, so 4 gives 0.25. Zero has no inverse
    // and a negative scale is not accepted, and both fall back to 1.
    for (const char* scale : {"0", "-2"})
        EXPECT_EQ(ARAnchorSpotUtility::SessionOriginScale(
                      *ImageRecord(std::string(R"("anchorProperties":{"spaceScale":)") + scale + "}")),
                  1.0f)
            << scale;
    EXPECT_EQ(ARAnchorSpotUtility::SessionOriginScale(*ImageRecord(R"("anchorProperties":{"spaceScale":4})")), 0.25f);
    EXPECT_EQ(ARAnchorSpotUtility::ImageWidthInMeters(*ImageRecord(R"("anchorProperties":{"imageWidthInCm":0})")),
              std::nullopt);
    EXPECT_EQ(ARAnchorSpotUtility::ImageWidthInMeters(*ImageRecord(R"("anchorProperties":{"imageWidthInCm":-5})")),
              std::nullopt);
    // Centimetres become metres, 21 to 0.21, while zero and negative widths above count as no
    // width at all.
    EXPECT_FLOAT_EQ(*ARAnchorSpotUtility::ImageWidthInMeters(*ImageRecord(R"("anchorProperties":{"imageWidthInCm":21})")),
                    0.21f);
}

// The trackables' turn of 90 carries the image from (0, 0, 1) to (1, 0, 0) in the world. Its world
// rotation would be 120 degrees, yet the expected rotation is the local 30.
TEST_F(AnchorFixture, PlacementAtTheAnchorUsesTheImagesWorldPositionAndLocalRotation) {
    trackables->GetTransform().SetLocalRotation(EulerToQuaternion({0, 90, 0}));
    image->GetTransform().SetLocalPosition({0, 0, 1});
    image->GetTransform().SetLocalRotation(EulerToQuaternion({0, 30, 0}));
    Placement placed;
    ARAnchorSpotUtility::PlaceSpaceOnAnchor([&](const engine::Transform&, const Vector3& p,
                                                const Quaternion& r) { placed = {p, r}; },
                                            space->GetTransform(), image->GetTransform());
    EXPECT_TRUE(Approximately(placed.position, Vector3(1, 0, 0)));
    EXPECT_TRUE(Approximately(placed.rotation, EulerToQuaternion({0, 30, 0})));
}

// The stream repeats no equal value: null followed by an empty space gives a single null. After
// that it reports the first spot in collection order whenever that spot changes, and null once the
// space is gone.
TEST_F(AnchorFixture, AnchorSpotStreamFollowsTheSpotsOfTheNewestSpace) {
    auto object = GameObject::Create("KorvanSpace");
    auto model = std::make_shared<SpaceModel>(std::make_shared<Ref<GameObject>>(object));
    auto korvanSpace = object->AddComponent<KorvanSpace>();
    korvanSpace->Initialize(model);

    rx::Subject<Ref<KorvanSpace>> spaces;
    std::vector<std::shared_ptr<AugmentedImageSpotModel>> seen;
    auto sub = ARAnchorSpotUtility::ObserveAnchorSpot(spaces).Subscribe([&](const auto& s) { seen.push_back(s); });
    spaces.OnNext(nullptr);
    spaces.OnNext(korvanSpace);
    ASSERT_EQ(seen.size(), 1u) << "null once, not again for an empty space";
    EXPECT_EQ(seen[0], nullptr);

    auto first = ImageSpot("");
    auto second = ImageSpot(R"("name":"b")");
    model->Spots().Add(second);
    // Inserting at index 0 puts this spot ahead of the one added earlier, so the stream switches
    // although the older spot is still there.
    model->Spots().Insert(0, first);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1], second);
    EXPECT_EQ(seen[2], first) << "the first in collection order";
    model->Spots().RemoveAt(0);
    EXPECT_EQ(seen.back(), second);
    spaces.OnNext(nullptr);
    EXPECT_EQ(seen.back(), nullptr);
}

TEST(AppSpaceUtility, PincodeErrorsAndRequiredAnchors) {
    KorvanBackendException forbidden;
    forbidden.StatusCode = HttpStatusCode::Forbidden;
    KorvanBackendException missing;
    missing.StatusCode = HttpStatusCode::NotFound;
    EXPECT_FALSE(SpaceUtility::IsSpaceRequiresPincodeException(nullptr));
    EXPECT_TRUE(SpaceUtility::IsSpaceRequiresPincodeException(std::make_exception_ptr(forbidden)));
    EXPECT_FALSE(SpaceUtility::IsSpaceRequiresPincodeException(std::make_exception_ptr(missing)));
    // The text 403 in an ordinary exception does not count; what decides is the backend exception
    // type with its status code.
    EXPECT_FALSE(SpaceUtility::IsSpaceRequiresPincodeException(std::make_exception_ptr(std::runtime_error("403"))));

    auto data = std::make_shared<SpaceResponse>();
    EXPECT_FALSE(SpaceUtility::HasRequiredAnchor(std::shared_ptr<SpaceResponse>()));
    data->Spots.push_back(ImageRecord(R"("anchorProperties":{"isRequired":false})"));
    EXPECT_FALSE(SpaceUtility::HasRequiredAnchor(data)) << "optional anchors only";
    // One required anchor is enough, even behind an optional one.
    data->Spots.push_back(ImageRecord(R"("anchorProperties":{"isRequired":true})"));
    EXPECT_TRUE(SpaceUtility::HasRequiredAnchor(data));
}

}  // namespace
}  // namespace korvan::app
