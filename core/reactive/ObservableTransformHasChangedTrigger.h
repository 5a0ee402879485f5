#pragma once
// A component that turns its transform's changed flag into streams, once per frame.

#include <optional>

#include "platform/engine/Component.h"
#include "platform/rx/Observable.h"
#include "platform/rx/ReplaySubject.h"
#include "platform/rx/Unit.h"

namespace korvan {

// Added on demand by ObservableTriggerExtensions::HasChangedAsObservable. Each stream replays its
// last notification to a new subscriber.
// - Update stream: in each frame's update, one Unit when the transform's changed flag is set; the
//   flag is left as it is, so on its own this stream fires every frame until someone clears it.
// - Late-update stream: in each frame's late update, one Unit when the flag is set, after which
//   the flag is cleared.
// A stream watches the flag from its first request on. When the component is destroyed the
// update stream completes; the late-update stream does not. A copy of its object gets a trigger
// without streams. Main thread only.
class ObservableTransformHasChangedTrigger final
    : public engine::CopyableComponent<ObservableTransformHasChangedTrigger> {
public:
    ObservableTransformHasChangedTrigger();
    ObservableTransformHasChangedTrigger(const ObservableTransformHasChangedTrigger& other);

    rx::Observable<rx::Unit> TransformHasChangedAsObservable();
    rx::Observable<rx::Unit> LateTransformHasChangedAsObservable();

protected:
    void Update() override;
    void LateUpdate() override;

private:
    void CompleteOnDestroy();

    std::optional<rx::ReplaySubject<rx::Unit>> hasChanged_;      // made at the first request
    std::optional<rx::ReplaySubject<rx::Unit>> lateHasChanged_;  // made at the first request
};

}  // namespace korvan
