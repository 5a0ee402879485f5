/*
 * Owns one input flag and six commands and hands them out by const reference, so publishers and
 * subscribers meet on the same objects, which live no longer than the model. Select entered,
 * select exited and clicked are built on the flag; the two queries and the abort do not depend on
 * it, so a selection can still be aborted while input is off.
 */
#pragma once
// The application's one space input model; it holds no logic beyond the input gate.

#include "core/input/ISpaceInputModel.h"
#include "platform/di/Inject.h"

namespace korvan {

class SpaceInputModel final : public ISpaceInputModel, public IDisposable {
public:
    using Interfaces = di::Interfaces<ISpaceInputModel>;

    SpaceInputModel();
    ~SpaceInputModel() override;

    const rx::ReactiveProperty<bool>& IsInputAllowed() const override { return isInputAllowed_; }
    const rx::ReactiveCommand<std::shared_ptr<SelectEnteredEventArgs>>& SelectEntered() const override {
        return selectEntered_;
    }
    const rx::ReactiveCommand<std::shared_ptr<SelectExitedEventArgs>>& SelectExited() const override {
        return selectExited_;
    }
    const rx::ReactiveCommand<std::shared_ptr<IsSpotSelectableQueryArgs>>& IsSpotSelectable() const override {
        return isSpotSelectable_;
    }
    const rx::ReactiveCommand<std::shared_ptr<ClickedEventArgs>>& Clicked() const override { return clicked_; }
    const rx::ReactiveCommand<std::shared_ptr<IsSpotClickableQueryArgs>>& IsSpotClickable() const override {
        return isSpotClickable_;
    }
    const rx::ReactiveCommand<std::shared_ptr<SelectAbortedEventArgs>>& SelectAborted() const override {
        return selectAborted_;
    }

    void Dispose() override;

private:
    // Must stay declared before the commands: members are constructed in declaration order, and
    // the gated ones receive this flag in their constructors. Starts true, so input is allowed
    // until the flag is changed.
    rx::ReactiveProperty<bool> isInputAllowed_{true};
    rx::ReactiveCommand<std::shared_ptr<SelectEnteredEventArgs>> selectEntered_;
    rx::ReactiveCommand<std::shared_ptr<SelectExitedEventArgs>> selectExited_;
    rx::ReactiveCommand<std::shared_ptr<IsSpotSelectableQueryArgs>> isSpotSelectable_;
    rx::ReactiveCommand<std::shared_ptr<ClickedEventArgs>> clicked_;
    rx::ReactiveCommand<std::shared_ptr<IsSpotClickableQueryArgs>> isSpotClickable_;
    rx::ReactiveCommand<std::shared_ptr<SelectAbortedEventArgs>> selectAborted_;
};

}  // namespace korvan
