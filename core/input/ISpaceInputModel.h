#pragma once
// The one meeting point between whoever turns touches into space input and whoever reacts to it.

#include <memory>

#include "core/input/SpaceInputEvents.h"
#include "platform/rx/ReactiveCommand.h"
#include "platform/rx/ReactiveProperty.h"

namespace korvan {

// Commands gated by IsInputAllowed execute only while it is true; the others always execute.
// Subscribers run synchronously, in subscription order, during Execute. Main thread only.
class ISpaceInputModel {
public:
    virtual ~ISpaceInputModel() = default;
    virtual const rx::ReactiveProperty<bool>& IsInputAllowed() const = 0;
    virtual const rx::ReactiveCommand<std::shared_ptr<SelectEnteredEventArgs>>& SelectEntered() const = 0;  // gated
    virtual const rx::ReactiveCommand<std::shared_ptr<SelectExitedEventArgs>>& SelectExited() const = 0;    // gated
    virtual const rx::ReactiveCommand<std::shared_ptr<IsSpotSelectableQueryArgs>>& IsSpotSelectable() const = 0;
    virtual const rx::ReactiveCommand<std::shared_ptr<ClickedEventArgs>>& Clicked() const = 0;  // gated
    virtual const rx::ReactiveCommand<std::shared_ptr<IsSpotClickableQueryArgs>>& IsSpotClickable() const = 0;
    virtual const rx::ReactiveCommand<std::shared_ptr<SelectAbortedEventArgs>>& SelectAborted() const = 0;
};

}  // namespace korvan
