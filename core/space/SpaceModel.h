#pragma once
// The reactive model of one loaded space: its data, its spot models, its load state, progress and
// errors, its pose and flags, and the commands through which it is loaded, reset, paused, resumed
// and queried. It declares members and the rules of its commands; its controllers do the work.

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "core/data/SpaceResponse.h"
#include "core/space/DisposableModel.h"
#include "core/space/LoadStates.h"
#include "core/space/SpacePose.h"
#include "core/space/SpaceState.h"
#include "core/reactive/Result.h"
#include "core/spots/ISpotModel.h"
#include "core/spots/SpotProfilerStats.h"
#include "platform/di/Inject.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Guid.h"
#include "platform/engine/Math.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/ReactiveCollection.h"
#include "platform/rx/ReactiveCommand.h"
#include "platform/rx/ReactiveProperty.h"

namespace korvan {

using SpotModelList = std::vector<std::shared_ptr<ISpotModel>>;
// The errors a load collected, in arrival order; none while there are none.
using LoadErrorList = std::shared_ptr<const std::vector<std::exception_ptr>>;
// The holder a GetState question carries.
using SpaceStateResult = Result<std::shared_ptr<SpaceState>>;

// A spot record of the data that no spot model was made for, and why.
struct SkippedSpot {
    Guid Uuid;
    std::string Name;
    std::string Reason;
};
// In record order; none while no record was skipped.
using SkippedSpotList = std::shared_ptr<const std::vector<SkippedSpot>>;

// One per space, in the space's sub-container; shared by its controllers, the space object, the
// spots, scripts, networking and the viewer. Main thread only. The accessors return the reactive
// objects: writers change their values, never the objects.
class SpaceModel final : public DisposableModel {
public:
    using Interfaces = di::Interfaces<>;
    using Inject = di::Inject<engine::Ref<engine::GameObject>>;

    // `sceneObject`: the space's content object.
    explicit SpaceModel(std::shared_ptr<engine::Ref<engine::GameObject>> sceneObject);
    ~SpaceModel() override;

    engine::Ref<engine::GameObject> SceneObject() const { return sceneObject_; }

    // Executable while Data is set and LoadState is None or Failed.
    const rx::ReactiveCommand<>& Load() const { return load_; }
    const rx::ReactiveProperty<LoadStates>& LoadState() const { return loadState_; }
    const rx::ReactiveProperty<float>& LoadProgress() const { return loadProgress_; }  // 0 to 1
    const rx::ReactiveProperty<LoadErrorList>& LoadErrors() const { return loadErrors_; }
    rx::ReadOnlyReactiveProperty<bool> IsLoading() const { return isLoading_; }
    rx::ReadOnlyReactiveProperty<bool> IsLoaded() const { return isLoaded_; }
    rx::ReadOnlyReactiveProperty<bool> LoadFailed() const { return loadFailed_; }
    // Data's Uuid, or the empty uuid without data.
    rx::ReadOnlyReactiveProperty<Guid> Uuid() const { return uuid_; }
    // Records compare by identity: setting another record object is a change.
    const rx::ReactiveProperty<std::shared_ptr<SpaceResponse>>& Data() const { return data_; }
    rx::ReactiveCollection<std::shared_ptr<ISpotModel>>& Spots() { return spots_; }
    const rx::ReactiveCollection<std::shared_ptr<ISpotModel>>& Spots() const { return spots_; }
    // The records of Data that are not in Spots; set by the spot controller with every new Data.
    const rx::ReactiveProperty<SkippedSpotList>& SkippedSpots() const { return skippedSpots_; }
    const rx::ReactiveProperty<bool>& IsActive() const { return isActive_; }
    const rx::ReactiveProperty<bool>& IsPreview() const { return isPreview_; }
    const rx::ReactiveProperty<bool>& AutoLoad() const { return autoLoad_; }
    const rx::ReactiveProperty<bool>& IsAudioMuted() const { return isAudioMuted_; }
    const rx::ReactiveProperty<Vector3>& Position() const { return position_; }
    // Starts as the all-zero quaternion, not the identity.
    const rx::ReactiveProperty<Quaternion>& Rotation() const { return rotation_; }
    const rx::ReactiveProperty<float>& Scale() const { return scale_; }
    const rx::ReactiveProperty<korvan::Bounds>& Bounds() const { return bounds_; }
    // Executable while IsLoaded.
    const rx::ReactiveCommand<>& Reset() const { return reset_; }
    // Executable while IsLoaded; set IsPaused false and true.
    const rx::ReactiveCommand<>& Resume() const { return resume_; }
    const rx::ReactiveCommand<>& Pause() const { return pause_; }
    const rx::ReactiveProperty<bool>& IsPaused() const { return isPaused_; }
    // Always executable: capture into the holder, and apply, the state of every spot.
    const rx::ReactiveCommand<SpaceSetStateArgs>& SetState() const { return setState_; }
    const rx::ReactiveCommand<std::shared_ptr<SpaceStateResult>>& GetState() const { return getState_; }
    // Queries: the caller passes a list, the spot controller fills it during Execute.
    const rx::ReactiveCommand<std::shared_ptr<SpotModelList>>& GetAudioSpots() const { return getAudioSpots_; }
    const rx::ReactiveCommand<std::shared_ptr<SpotModelList>>& GetActiveAudioSpots() const {
        return getActiveAudioSpots_;
    }
    const rx::ReactiveCommand<std::shared_ptr<SpotModelList>>& GetPausableSpots() const { return getPausableSpots_; }
    const rx::ReactiveCommand<std::shared_ptr<SpotModelList>>& GetActivePausableSpots() const {
        return getActivePausableSpots_;
    }
    // Always executable: every spot adds its renderer and material counts to the record.
    const rx::ReactiveCommand<std::shared_ptr<SpotProfilerStats>>& GetProfilerStats() const {
        return getProfilerStats_;
    }
    // SpacePose(Position, Rotation, Scale) after every change of any of the three.
    rx::ReadOnlyReactiveProperty<SpacePose> Pose() const { return pose_; }

protected:
    // Disposes the members (not the spot models: their controller does).
    void OnDisposed() override;

private:
    engine::Ref<engine::GameObject> sceneObject_;
    rx::ReactiveProperty<LoadStates> loadState_{LoadStates::None};
    rx::ReactiveProperty<std::shared_ptr<SpaceResponse>> data_{nullptr};
    rx::ReactiveCommand<> load_;
    rx::ReactiveProperty<float> loadProgress_{0.0f};
    rx::ReactiveProperty<LoadErrorList> loadErrors_{nullptr};
    rx::ReadOnlyReactiveProperty<bool> isLoading_, isLoaded_, loadFailed_;
    rx::ReadOnlyReactiveProperty<Guid> uuid_;
    rx::ReactiveCollection<std::shared_ptr<ISpotModel>> spots_;
    rx::ReactiveProperty<SkippedSpotList> skippedSpots_{nullptr};
    rx::ReactiveProperty<bool> isActive_{true};
    rx::ReactiveProperty<bool> isPreview_{true};
    rx::ReactiveProperty<bool> autoLoad_{false};
    rx::ReactiveProperty<bool> isAudioMuted_{false};
    rx::ReactiveProperty<Vector3> position_{Vector3(0.0f)};
    rx::ReactiveProperty<Quaternion> rotation_{Quaternion(0.0f, 0.0f, 0.0f, 0.0f)};
    rx::ReactiveProperty<float> scale_{1.0f};
    rx::ReactiveProperty<korvan::Bounds> bounds_{korvan::Bounds{}};
    rx::ReactiveCommand<> reset_, resume_, pause_;
    rx::ReactiveProperty<bool> isPaused_{false};
    rx::ReactiveCommand<SpaceSetStateArgs> setState_;
    rx::ReactiveCommand<std::shared_ptr<SpaceStateResult>> getState_;
    rx::ReactiveCommand<std::shared_ptr<SpotModelList>> getAudioSpots_, getActiveAudioSpots_, getPausableSpots_,
        getActivePausableSpots_;
    rx::ReactiveCommand<std::shared_ptr<SpotProfilerStats>> getProfilerStats_;
    rx::ReadOnlyReactiveProperty<SpacePose> pose_;
    CompositeDisposable disposables_;
};

}  // namespace korvan
