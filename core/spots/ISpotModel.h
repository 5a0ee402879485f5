#pragma once
// The model of one spot of a loaded space: a bag of reactive properties and commands through which
// the spot's controllers, the space, scripts and networking talk to each other. Each spot model
// lives in its own sub-container, made from the template of its type.
//
// Reactive properties give a new subscriber the current value, then only changes; commands reach
// their subscribers in subscription order, synchronously. Main thread only.

#include <exception>
#include <memory>
#include <optional>

#include "core/data/SpotResponse.h"
#include "core/hit-testing/IHitTestable.h"
#include "core/reactive/Result.h"
#include "core/space/LoadStates.h"
#include "core/spots/SpotSetStateArgs.h"
#include "platform/engine/GameObject.h"
#include "platform/rx/ReactiveCommand.h"
#include "platform/rx/ReactiveProperty.h"

namespace korvan {

// The holder a GetState question carries; subscribers fill or amend its value in turn.
using SpotStateResult = Result<std::shared_ptr<SpotStateBase>>;

class ISpotModel : public IHitTestable {
public:
    // The root object of the spot's template instance.
    virtual engine::Ref<engine::GameObject> SceneObject() const = 0;
    virtual std::shared_ptr<SpotResponse> AbstractResponse() const = 0;

    // Executed by networking when it starts moving the spot to a received pose; scripts listen.
    virtual const rx::ReactiveCommand<>& OnPositionSyncStart() const = 0;
    virtual const rx::ReactiveCommand<>& OnRotationSyncStart() const = 0;
    virtual const rx::ReactiveCommand<>& OnScaleSyncStart() const = 0;
    // Executed by scripts when they move the spot; networking then stops its own animation.
    virtual const rx::ReactiveCommand<>& CancelPositionSync() const = 0;
    virtual const rx::ReactiveCommand<>& CancelRotationSync() const = 0;
    virtual const rx::ReactiveCommand<>& CancelScaleSync() const = 0;

    // Sets IsActiveSelf.
    virtual const rx::ReactiveCommand<bool>& SetActive() const = 0;
    // Effective visibility: false when disposed, when the scene object is inactive or when muted;
    // else IsActiveSelfOverruled when it has a value, else IsActiveSelf.
    virtual rx::ReadOnlyReactiveProperty<bool> IsActive() const = 0;
    virtual const rx::ReactiveProperty<bool>& IsActiveSelf() const = 0;
    virtual const rx::ReactiveProperty<std::optional<bool>>& IsActiveSelfOverruled() const = 0;
    virtual const rx::ReactiveProperty<bool>& IsMuted() const = 0;
    virtual const rx::ReactiveProperty<bool>& IsPreview() const = 0;

    // Starts loading the content; the spot type's controller does the work (see SpotModel.h).
    virtual const rx::ReactiveCommand<>& Load() const = 0;
    virtual const rx::ReactiveProperty<LoadStates>& LoadState() const = 0;
    virtual const rx::ReactiveProperty<float>& LoadProgress() const = 0;  // 0 to 1
    // The error of a failed load, else none.
    virtual const rx::ReactiveProperty<std::exception_ptr>& LoadError() const = 0;
    virtual rx::ReadOnlyReactiveProperty<bool> IsLoading() const = 0;
    virtual rx::ReadOnlyReactiveProperty<bool> IsLoaded() const = 0;
    virtual rx::ReadOnlyReactiveProperty<bool> LoadFailed() const = 0;

    virtual const rx::ReactiveCommand<SpotSetStateArgs>& SetState() const = 0;
    virtual const rx::ReactiveCommand<std::shared_ptr<SpotStateResult>>& GetState() const = 0;
    // The spot's synchronisable state changed locally.
    virtual rx::Observable<rx::Unit> StateChanged() const = 0;
    virtual void NotifyStateChanged() = 0;
    // One signal when the model is disposed, also for late subscribers.
    virtual rx::Observable<rx::Unit> Disposed() const = 0;
};

}  // namespace korvan
