#pragma once
// The state controller of spots whose content moves by itself (animators, clip animations,
// particle systems): captures what the content is doing, applies a received state so that it
// runs in step, resets it to its state right after loading, pauses, resumes and jumps.

#include <functional>
#include <memory>

#include "core/spots/AnimatedContent.h"
#include "core/spots/SpotCapabilities.h"
#include "core/spots/SpotStateControllerBase.h"

namespace korvan {

// One per spot, in the spot's sub-container; TState is the spot type's AnimationsBasedSpotState.
// The components are collected once, when the spot first reports IsLoaded; a later reload of the
// content does not collect again. Every capture overwrites and returns the same state object.
template <typename TState>
class AnimationsBasedStateController : public SpotStateControllerBase<TState> {
public:
    using MakeState = std::function<std::shared_ptr<TState>()>;

    // `container`: the transform under which the spot's content lives.
    AnimationsBasedStateController(std::shared_ptr<ISpotModel> spot, engine::Ref<engine::Transform> container,
                                   const MakeState& makeState)
        : SpotStateControllerBase<TState>(std::move(spot)), container_(std::move(container)), current_(makeState()) {
        auto& disposables = this->Disposables;
        ISpotModel* model = this->Spot.get();
        disposables.Add(model->IsLoaded().Subscribe([this](bool loaded) {
            if (loaded && !collected_) Collect();
        }));
        if (auto* resettable = dynamic_cast<IResettableSpotModel*>(model)) {
            resetState_ = makeState();
            disposables.Add(resettable->Reset().Subscribe([this] { Reset(); }));
        }
        if (auto* pausable = dynamic_cast<IPausableSpotModel*>(model)) {
            disposables.Add(pausable->Pause().Subscribe([this] { content_.SetPaused(true); }));
            disposables.Add(pausable->Resume().Subscribe([this] { content_.SetPaused(false); }));
        }
        if (auto* timed = dynamic_cast<ISetTimeBasedSpotModel*>(model)) {
            disposables.Add(timed->SetTime().Subscribe([this](float fraction) {
                if (content_.Jump(fraction)) this->Spot->NotifyStateChanged();
            }));
        }
    }

    // The subscriptions capture this controller: none may outlive it.
    ~AnimationsBasedStateController() override { this->Dispose(); }

    // Applies the state taken right after loading, without time correction, then resumes.
    virtual void Reset() {
        if (resetState_) SetState(resetState_, SetStateOptions{});
        content_.SetPaused(false);
    }

protected:
    void SetState(const std::shared_ptr<TState>& state, const SetStateOptions& options) override {
        if (!state || !container_) return;
        content_.Apply(*state, options);
        if (auto* scripted = dynamic_cast<IBlocksAnimationSpotModel*>(this->Spot.get()))
            scripted->AnimationSet().Execute(state);
    }

    std::shared_ptr<TState> GetState() override {
        content_.Capture(*current_);
        if (auto* scripted = dynamic_cast<IBlocksAnimationSpotModel*>(this->Spot.get()))
            scripted->AnimationUpdate().Execute(current_);
        return current_;
    }

private:
    void Collect() {
        collected_ = true;
        if (!container_) return;
        content_.Collect(*container_);
        if (resetState_) content_.Capture(*resetState_);
    }

    engine::Ref<engine::Transform> container_;
    std::shared_ptr<TState> current_;
    std::shared_ptr<TState> resetState_;
    AnimatedContent content_;
    bool collected_ = false;
};

}  // namespace korvan
