/*
 * Finds the spot that ties a space to a printed image and works out the pose at which the space
 * must appear for the two to meet. ObserveAnchorSpot follows the newest space and re-scans its
 * spots as their count changes. The placement methods turn the tracked image's pose into a
 * position and rotation and hand these to the caller's function. The remaining helpers convert the
 * backend's scale and width into values the session can use, with a fallback for unusable numbers.
 */
#include "app/ar/ARAnchorSpotUtility.h"

#include <cmath>

#include "core/space/SpaceModel.h"
#include "platform/rx/Combining.h"
#include "platform/rx/Creation.h"
#include "platform/rx/Operators.h"

namespace korvan::app {

namespace {

using SpotPtr = std::shared_ptr<AugmentedImageSpotModel>;

// `count` serves only as an early exit for an empty collection; the spot itself comes from a fresh
// scan. A disposed model is turned away before its spots are touched.
SpotPtr FirstAnchorSpot(const engine::Ref<KorvanSpace>& space, int count) {
    if (!space || count < 1) return nullptr;
    const auto& model = space->GetSpaceModel();
    if (!model || model->IsDisposed().Value()) return nullptr;
    for (const auto& spot : model->Spots())
        if (auto anchor = std::dynamic_pointer_cast<AugmentedImageSpotModel>(spot)) return anchor;
    return nullptr;
}

// Judges size only, so -2 passes and 0.0000005 does not; a caller that needs a positive scale must
// check the sign itself, as SessionOriginScale does.
bool UsableScale(double scale) { return std::isfinite(scale) && std::abs(scale) > 1e-6; }

}  // namespace

rx::Observable<SpotPtr> ARAnchorSpotUtility::ObserveAnchorSpot(const rx::Observable<engine::Ref<KorvanSpace>>& spaces) {
    return spaces
        .Select([](const engine::Ref<KorvanSpace>& space) -> rx::Observable<SpotPtr> {
            // Emits null instead of nothing, so that losing the space also clears the spot of the
            // previous one.
            if (!space || !space->GetSpaceModel()) return rx::Return(SpotPtr{});
            return space->GetSpaceModel()->Spots().ObserveCountChanged(true).Select(
                [space](int count) { return FirstAnchorSpot(space, count); });
        })
        .Switch()
        .DistinctUntilChanged();
}

void ARAnchorSpotUtility::PlaceSpaceOnAnchorRelativeToSpot(const SessionOriginMakeContentAppearAt& makeContentAppearAt,
                                                           const engine::Transform& sessionOrigin,
                                                           const engine::Transform& space,
                                                           const AugmentedImageSpotModel& spot,
                                                           const engine::Transform& trackedImage) {
    const auto& record = *spot.Response();
    // Every orientation other than Floor gets the wall offset.
    const Quaternion offset =
        record.Orientation() != AugmentedImageOrientation::Floor ? WallRotationOffset() : FloorRotationOffset();
    // The inverse of the whole product undoes the spot's rotation in the space and the image's
    // offset together; the order of the factors matters, as quaternion products do not commute.
    const Quaternion back = glm::inverse(EulerToQuaternion(record.Rotation) * offset);
    const float originScale = sessionOrigin.LocalScale().x;
    const float s = UsableScale(originScale) ? originScale : 1.0f;

    // The image's pose relative to its parent, turned back and moved back in its own frame.
    const Quaternion rotation = trackedImage.LocalRotation() * back;
    // With an unrotated floor spot at x = 2, s = 2 and an unrotated image at local x = 1, the
    // offset is -2 / 2 = -1 and the space's origin lands at x = 0.
    const Vector3 local = trackedImage.LocalPosition() + rotation * (-record.Position / s);
    const auto parent = trackedImage.Parent();
    // Without a parent the local position is already the world position.
    const Vector3 position = parent ? parent->TransformPoint(local) : local;
    // The rotation is handed on as it is, not converted by the image's parent.
    makeContentAppearAt(space, position, rotation);
}

void ARAnchorSpotUtility::PlaceSpaceOnAnchor(const SessionOriginMakeContentAppearAt& makeContentAppearAt,
                                             const engine::Transform& space, const engine::Transform& trackedImage) {
    makeContentAppearAt(space, trackedImage.Position(), trackedImage.LocalRotation());
}

float ARAnchorSpotUtility::SessionOriginScale(const AugmentedImageSpotResponse& spot) {
    const double scale = spot.SpaceScale();
    // A space scale of 4 gives 0.25; one of -4 passes UsableScale and is stopped by the sign
    // check.
    if (!UsableScale(scale) || scale < 0) return 1.0f;
    const double inverse = 1.0 / scale;
    return std::isfinite(inverse) ? static_cast<float>(inverse) : 1.0f;
}

std::optional<float> ARAnchorSpotUtility::ImageWidthInMeters(const AugmentedImageSpotResponse& spot) {
    const float cm = spot.ImageWidthInCm();
    // NaN needs the isfinite test, because comparing it with 0 is false. A width of 21 cm gives
    // 0.21 m.
    if (!std::isfinite(cm) || cm <= 0.0f) return std::nullopt;
    return cm / 100.0f;
}

}  // namespace korvan::app
