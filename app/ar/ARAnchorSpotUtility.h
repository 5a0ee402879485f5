#pragma once
// Where a space appears when the camera tracks the printed image of its anchor spot (an
// augmented-image spot), and the stream of a space's anchor spot. The viewer and the AR editor
// call the placements every frame while an anchor image is tracked; they pass their session
// origin's make-content-appear-at, which moves and turns the tracked world (camera included) so
// that the space shows at the pose: the space itself is never moved here. Stateless; main thread.

#include <functional>
#include <memory>
#include <optional>

#include "core/space/KorvanSpace.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/rx/Observable.h"
#include "spots/augmentedimage/AugmentedImageSpot.h"

namespace korvan::app {

class ARAnchorSpotUtility {
public:
    // (content, position, rotation): the session origin's operation.
    using SessionOriginMakeContentAppearAt =
        std::function<void(const engine::Transform& content, const Vector3& position, const Quaternion& rotation)>;

    // A wall image lies a quarter turn about x from a floor image.
    static Quaternion FloorRotationOffset() { return QuaternionIdentity; }
    static Quaternion WallRotationOffset() { return EulerToQuaternion({-90.0f, 0.0f, 0.0f}); }

    // The first augmented-image spot of the newest space, in collection order, followed as spots
    // are added and removed; null while there is none (or no space, or its model is disposed).
    // Repeats of the same spot are dropped; ends when `spaces` ends.
    static rx::Observable<std::shared_ptr<AugmentedImageSpotModel>> ObserveAnchorSpot(
        const rx::Observable<engine::Ref<KorvanSpace>>& spaces);

    // Puts the space's origin where the spot's image lies, moved back by the spot's own offset in
    // the space and turned back by its own rotation (and the wall offset), so that the spot meets
    // the printed image. The session origin's x scale s (the inverse of the space scale) divides
    // the offset; a scale that is 0 or not finite counts as 1, so no pose turns infinite or NaN.
    static void PlaceSpaceOnAnchorRelativeToSpot(const SessionOriginMakeContentAppearAt& makeContentAppearAt,
                                                 const engine::Transform& sessionOrigin, const engine::Transform& space,
                                                 const AugmentedImageSpotModel& spot,
                                                 const engine::Transform& trackedImage);
    // For a space without an anchor spot: at the image's world position, with its local rotation.
    static void PlaceSpaceOnAnchor(const SessionOriginMakeContentAppearAt& makeContentAppearAt,
                                   const engine::Transform& space, const engine::Transform& trackedImage);

    // The session origin's scale for a spot's space scale: its inverse, or 1 for a scale that is
    // 0, negative or not finite (as the backend may send).
    static float SessionOriginScale(const AugmentedImageSpotResponse& spot);
    // The printed image's width in metres; none when the record gives 0 or less, so the session
    // estimates it instead.
    static std::optional<float> ImageWidthInMeters(const AugmentedImageSpotResponse& spot);
};

}  // namespace korvan::app
