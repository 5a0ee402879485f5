#pragma once
// The base of every spot type's model, and the load protocol every spot type follows.
//
// Load protocol, followed by each spot type's controller on every execution of Load:
//   1. drop the subscriptions of an earlier load; when the spot is Loaded and its content is
//      present, stop;
//   2. clear the content, LoadError = none, LoadProgress = 0, then LoadState = Loading;
//   3. when the record names no content, LoadProgress = 1, then LoadState = Loaded; stop;
//   4. download or build the content, reporting LoadProgress;
//   5. on success store the content, LoadProgress = 1, then LoadState = Loaded;
//   6. on error LoadError = the error, then LoadState = Failed (the error is in place before the
//      state changes, so observers of Failed find it).
// The space's loading relies on these steps.

#include <memory>
#include <optional>

#include "core/spots/ISpotModel.h"
#include "platform/di/Inject.h"
#include "platform/di/Lifecycle.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/ReplaySubject.h"
#include "platform/rx/Subject.h"

namespace korvan {

// Created by the spot's sub-container, which initialises it once built and disposes it when the
// spot's object is destroyed; disposing it first destroys that object (and so the sub-container).
class SpotModel : public ISpotModel, public di::IInitializable, public IDisposable {
public:
    ~SpotModel() override;
    SpotModel(const SpotModel&) = delete;
    SpotModel& operator=(const SpotModel&) = delete;

    engine::Ref<engine::GameObject> SceneObject() const override { return sceneObject_; }

    const rx::ReactiveCommand<>& OnPositionSyncStart() const override { return Made(onPositionSyncStart_); }
    const rx::ReactiveCommand<>& OnRotationSyncStart() const override { return Made(onRotationSyncStart_); }
    const rx::ReactiveCommand<>& OnScaleSyncStart() const override { return Made(onScaleSyncStart_); }
    const rx::ReactiveCommand<>& CancelPositionSync() const override { return Made(cancelPositionSync_); }
    const rx::ReactiveCommand<>& CancelRotationSync() const override { return Made(cancelRotationSync_); }
    const rx::ReactiveCommand<>& CancelScaleSync() const override { return Made(cancelScaleSync_); }

    const rx::ReactiveCommand<bool>& SetActive() const override;
    rx::ReadOnlyReactiveProperty<bool> IsActive() const override { return isActive_; }
    const rx::ReactiveProperty<bool>& IsActiveSelf() const override { return isActiveSelf_; }
    const rx::ReactiveProperty<std::optional<bool>>& IsActiveSelfOverruled() const override {
        return isActiveSelfOverruled_;
    }
    const rx::ReactiveProperty<bool>& IsMuted() const override { return isMuted_; }
    const rx::ReactiveProperty<bool>& IsPreview() const override { return isPreview_; }

    const rx::ReactiveCommand<>& Load() const override { return Made(load_); }
    const rx::ReactiveProperty<LoadStates>& LoadState() const override { return loadState_; }
    const rx::ReactiveProperty<float>& LoadProgress() const override { return loadProgress_; }
    const rx::ReactiveProperty<std::exception_ptr>& LoadError() const override { return loadError_; }
    rx::ReadOnlyReactiveProperty<bool> IsLoading() const override { return StateIs(isLoading_, LoadStates::Loading); }
    rx::ReadOnlyReactiveProperty<bool> IsLoaded() const override { return StateIs(isLoaded_, LoadStates::Loaded); }
    rx::ReadOnlyReactiveProperty<bool> LoadFailed() const override { return StateIs(loadFailed_, LoadStates::Failed); }

    const rx::ReactiveCommand<SpotSetStateArgs>& SetState() const override { return Made(setState_); }
    const rx::ReactiveCommand<std::shared_ptr<SpotStateResult>>& GetState() const override { return Made(getState_); }
    rx::Observable<rx::Unit> StateChanged() const override { return stateChanged_; }
    void NotifyStateChanged() override { stateChanged_.OnNext(rx::Unit{}); }
    rx::Observable<rx::Unit> Disposed() const override { return disposed_; }

    // Builds the effective visibility; types that override it call the base.
    void Initialize() override;
    // Final: IsActive turns false, Disposed fires once, then the scene object is destroyed. Types
    // that override it call the base.
    void Dispose() override;
    bool IsDisposed() const { return isDisposed_; }

protected:
    explicit SpotModel(std::shared_ptr<engine::Ref<engine::GameObject>> sceneObject);

private:
    class Activity;

    // A spot's commands and load flags are made when first asked for: most spots never use most
    // of them, and a space may hold thousands of spots.
    template <typename T>
    static const T& Made(std::optional<T>& slot) {
        if (!slot) slot.emplace();
        return *slot;
    }
    const rx::ReadOnlyReactiveProperty<bool>& StateIs(rx::ReadOnlyReactiveProperty<bool>& slot,
                                                      LoadStates wanted) const;
    void UpdateActive();

    engine::Ref<engine::GameObject> sceneObject_;
    mutable std::optional<rx::ReactiveCommand<>> onPositionSyncStart_, onRotationSyncStart_, onScaleSyncStart_;
    mutable std::optional<rx::ReactiveCommand<>> cancelPositionSync_, cancelRotationSync_, cancelScaleSync_;
    mutable std::optional<rx::ReactiveCommand<bool>> setActive_;
    rx::ReactiveProperty<bool> isActive_{false};
    rx::ReactiveProperty<bool> isActiveSelf_{false};
    rx::ReactiveProperty<std::optional<bool>> isActiveSelfOverruled_{std::nullopt};
    rx::ReactiveProperty<bool> isMuted_{false};
    rx::ReactiveProperty<bool> isPreview_{false};
    mutable std::optional<rx::ReactiveCommand<>> load_;
    rx::ReactiveProperty<LoadStates> loadState_{LoadStates::None};
    rx::ReactiveProperty<float> loadProgress_{0.0f};
    rx::ReactiveProperty<std::exception_ptr> loadError_{nullptr};
    mutable rx::ReadOnlyReactiveProperty<bool> isLoading_, isLoaded_, loadFailed_;
    mutable std::optional<rx::ReactiveCommand<SpotSetStateArgs>> setState_;
    mutable std::optional<rx::ReactiveCommand<std::shared_ptr<SpotStateResult>>> getState_;
    rx::Subject<rx::Unit> stateChanged_;
    bool isDisposed_ = false;
    bool objectActive_ = false;  // the scene object is active in the hierarchy
    rx::ReplaySubject<rx::Unit> disposed_{1};
    // Mutable: SetActive's link to IsActiveSelf is made with the command.
    mutable CompositeDisposable disposables_;
};

// The typed base: TDerived is the concrete model, TResponse its record, both injected by the
// spot's container (the root object, then the record).
template <typename TDerived, typename TResponse>
class SpotModelOf : public SpotModel {
public:
    Guid Uuid() const override { return response_->Uuid; }
    std::shared_ptr<SpotResponse> AbstractResponse() const override { return response_; }
    const std::shared_ptr<TResponse>& Response() const { return response_; }

    using Inject = di::Inject<engine::Ref<engine::GameObject>, TResponse>;

protected:
    SpotModelOf(std::shared_ptr<engine::Ref<engine::GameObject>> sceneObject, std::shared_ptr<TResponse> response)
        : SpotModel(std::move(sceneObject)), response_(std::move(response)) {}

private:
    std::shared_ptr<TResponse> response_;
};

}  // namespace korvan
