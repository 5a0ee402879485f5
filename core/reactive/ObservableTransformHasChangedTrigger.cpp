/*
 * Polls the transform's changed flag each frame and passes it on through two subjects that exist
 * only once requested. HasChangedAsObservable finds or adds the component and picks the stream.
 * Both streams read the same flag, and only LateUpdate clears it, so with both in use a change
 * made between Update and LateUpdate reaches the late stream alone.
 */
#include "core/reactive/ObservableTransformHasChangedTrigger.h"

#include <stdexcept>
#include <string>

#include "core/reactive/ObservableTriggerExtensions.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/rx/Creation.h"

namespace korvan {

ObservableTransformHasChangedTrigger::ObservableTransformHasChangedTrigger() { CompleteOnDestroy(); }

// Copies only the base, so the subjects start out empty. The destroy handler captures this, so the
// copy has to register its own.
ObservableTransformHasChangedTrigger::ObservableTransformHasChangedTrigger(const ObservableTransformHasChangedTrigger& other)
    : CopyableComponent(other) {
    CompleteOnDestroy();
}

void ObservableTransformHasChangedTrigger::CompleteOnDestroy() {
    // The event rather than the OnDestroy hook, which a component whose object was never active
    // misses. The registration lives in this component's own event and goes with it.
    (void)On(engine::Lifecycle::Destroy).Subscribe([this] {
        if (hasChanged_) hasChanged_->OnCompleted();
    });
}

rx::Observable<rx::Unit> ObservableTransformHasChangedTrigger::TransformHasChangedAsObservable() {
    if (!hasChanged_) hasChanged_.emplace(1);
    return *hasChanged_;
}

rx::Observable<rx::Unit> ObservableTransformHasChangedTrigger::LateTransformHasChangedAsObservable() {
    if (!lateHasChanged_) lateHasChanged_.emplace(1);
    return *lateHasChanged_;
}

void ObservableTransformHasChangedTrigger::Update() {
    if (hasChanged_ && GetTransform().HasChanged()) hasChanged_->OnNext(rx::Unit{});
}

void ObservableTransformHasChangedTrigger::LateUpdate() {
    // Without a late stream the flag is left alone for its other readers.
    if (!lateHasChanged_ || !GetTransform().HasChanged()) return;
    lateHasChanged_->OnNext(rx::Unit{});
    // Cleared after the notification, so subscribers still see the flag set, and a move they make
    // during OnNext does not fire again next frame.
    GetTransform().SetHasChanged(false);
}

rx::Observable<rx::Unit> ObservableTriggerExtensions::HasChangedAsObservable(
    const engine::Ref<engine::Transform>& transform, TransformHasChangedFrameType frameType) {
    if (!transform) return rx::Empty<rx::Unit>();
    // Checked before the component is added, so a bad value leaves the object unchanged.
    if (frameType != TransformHasChangedFrameType::Frame && frameType != TransformHasChangedFrameType::LateFrame)
        throw std::out_of_range("frameType: " + std::to_string(static_cast<int>(frameType)) +
                                " is not a TransformHasChangedFrameType");
    auto trigger = transform->GetGameObject().GetOrAddComponent<ObservableTransformHasChangedTrigger>();
    return frameType == TransformHasChangedFrameType::Frame ? trigger->TransformHasChangedAsObservable()
                                                            : trigger->LateTransformHasChangedAsObservable();
}

}  // namespace korvan
