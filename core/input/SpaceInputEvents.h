#pragma once
// The records that space input commands carry.

#include <memory>

#include "platform/engine/Guid.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace korvan {

namespace engine {
class Transform;
}

// Whatever produced an input: the player camera, a selection pointer of the viewer.
class ISpaceInteractor {
public:
    virtual ~ISpaceInteractor() = default;
    // The pose of the pointer.
    virtual engine::Ref<engine::Transform> transform() const = 0;
};

struct BaseEventArgs {
    explicit BaseEventArgs(std::shared_ptr<ISpaceInteractor> interactor) : Interactor(std::move(interactor)) {}
    const std::shared_ptr<ISpaceInteractor> Interactor;
};

struct ClickedEventArgs : BaseEventArgs {
    ClickedEventArgs(std::shared_ptr<ISpaceInteractor> interactor, const Guid& spotUuid, const Vector3& worldPosition)
        : BaseEventArgs(std::move(interactor)), SpotUuid(spotUuid), WorldPosition(worldPosition) {}
    const Guid SpotUuid;
    const Vector3 WorldPosition;  // the hit point
};

struct SelectEnteredEventArgs : BaseEventArgs {
    SelectEnteredEventArgs(std::shared_ptr<ISpaceInteractor> interactor, const Guid& spotUuid,
                           const Vector3& worldPosition)
        : BaseEventArgs(std::move(interactor)), SpotUuid(spotUuid), WorldPosition(worldPosition) {}
    const Guid SpotUuid;
    const Vector3 WorldPosition;
};

struct SelectExitedEventArgs : BaseEventArgs {
    using BaseEventArgs::BaseEventArgs;
};

struct SelectAbortedEventArgs : BaseEventArgs {
    SelectAbortedEventArgs(std::shared_ptr<ISpaceInteractor> interactor, const Guid& spotUuid)
        : BaseEventArgs(std::move(interactor)), SpotUuid(spotUuid) {}
    const Guid SpotUuid;
};

// Questions: every subscriber that handles the spot marks the record; the asker reads it after
// the command returns. Nothing clears a mark.
class IsSpotClickableQueryArgs {
public:
    explicit IsSpotClickableQueryArgs(const Guid& spotUuid) : SpotUuid(spotUuid) {}
    const Guid SpotUuid;
    bool IsClickable() const { return isClickable_; }
    void MarkAsClickable() { isClickable_ = true; }

private:
    bool isClickable_ = false;
};

class IsSpotSelectableQueryArgs {
public:
    explicit IsSpotSelectableQueryArgs(const Guid& spotUuid) : SpotUuid(spotUuid) {}
    const Guid SpotUuid;
    bool IsSelectable() const { return isSelectable_; }
    void MarkAsSelectable() { isSelectable_ = true; }

private:
    bool isSelectable_ = false;
};

}  // namespace korvan
