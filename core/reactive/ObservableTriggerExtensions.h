#pragma once
// Streams of an object's transform changes.

#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Unit.h"

namespace korvan {

struct ObservableTriggerExtensions {
    enum class TransformHasChangedFrameType {
        Frame = 0,      // checked in each frame's update; the changed flag is left set
        LateFrame = 1,  // checked in each frame's late update; the changed flag is cleared
    };

    // The change notifications of `transform` (see ObservableTransformHasChangedTrigger), through
    // the trigger component on its object, which is added when missing. An empty stream for a
    // missing transform; a frame type outside the enum fails with std::out_of_range naming
    // "frameType". Main thread only.
    static rx::Observable<rx::Unit> HasChangedAsObservable(
        const engine::Ref<engine::Transform>& transform,
        TransformHasChangedFrameType frameType = TransformHasChangedFrameType::Frame);
};

}  // namespace korvan
