/*
 * Wires the model's derived values and command conditions to its basic properties. Load state and
 * data decide when Load may run, and the loaded flag decides the same for Reset, Resume and Pause.
 * The model itself handles only Pause and Resume; it loads nothing and only reacts to what others
 * write.
 */
#include "core/space/SpaceModel.h"

#include <tuple>

#include "platform/rx/Combining.h"
#include "platform/rx/Operators.h"

namespace korvan {

namespace {

rx::ReadOnlyReactiveProperty<bool> StateIs(const rx::ReactiveProperty<LoadStates>& state, LoadStates wanted) {
    return state.Select([wanted](LoadStates value) { return value == wanted; }).ToReadOnlyReactiveProperty();
}

rx::Observable<bool> CanLoad(const rx::ReactiveProperty<std::shared_ptr<SpaceResponse>>& data,
                             const rx::ReactiveProperty<LoadStates>& state) {
    // A failed load can be tried again with the same data, while Loading and Loaded refuse a
    // further Load.
    return rx::CombineLatest(data, state, [](const std::shared_ptr<SpaceResponse>& record, LoadStates value) {
        return record != nullptr && (value == LoadStates::None || value == LoadStates::Failed);
    });
}

}  // namespace

// Members are initialised in the order the header declares them, not the order written here. The
// sources must stay declared before what is derived from them: loadState_ and data_ before load_,
// isLoaded_ before the three commands it gates, and position_, rotation_ and scale_ before pose_.
// Otherwise a derived member would read one not yet built.
SpaceModel::SpaceModel(std::shared_ptr<engine::Ref<engine::GameObject>> sceneObject)
    : sceneObject_(sceneObject ? *sceneObject : engine::Ref<engine::GameObject>()),
      load_(CanLoad(data_, loadState_), false),
      isLoading_(StateIs(loadState_, LoadStates::Loading)),
      isLoaded_(StateIs(loadState_, LoadStates::Loaded)),
      loadFailed_(StateIs(loadState_, LoadStates::Failed)),
      uuid_(data_.Select([](const std::shared_ptr<SpaceResponse>& record) { return record ? record->Uuid : Guid(); })
                .ToReadOnlyReactiveProperty()),
      reset_(isLoaded_, false),
      resume_(isLoaded_, false),
      pause_(isLoaded_, false),
      pose_(rx::CombineLatest(position_, rotation_, scale_,
                              [](const Vector3& position, const Quaternion& rotation, float scale) {
                                  // Until something is written, the pose is position 0, the
                                  // all-zero rotation and scale 1.
                                  return SpacePose(position, rotation, scale);
                              })
                .ToReadOnlyReactiveProperty()) {
    // These handlers only flip the flag. As both commands need a loaded space, a Pause during
    // loading leaves it unchanged.
    disposables_.Add(pause_.Subscribe([this] { isPaused_.SetValue(true); }));
    disposables_.Add(resume_.Subscribe([this] { isPaused_.SetValue(false); }));
}

SpaceModel::~SpaceModel() = default;

// Load goes first, before the state and data its condition watches. A new property or command with
// its own state needs a line here too.
void SpaceModel::OnDisposed() {
    load_.Dispose();
    loadState_.Dispose();
    loadProgress_.Dispose();
    loadErrors_.Dispose();
    data_.Dispose();
    spots_.Dispose();
    skippedSpots_.Dispose();
    isActive_.Dispose();
    isPreview_.Dispose();
    autoLoad_.Dispose();
    isAudioMuted_.Dispose();
    position_.Dispose();
    rotation_.Dispose();
    scale_.Dispose();
    bounds_.Dispose();
    reset_.Dispose();
    resume_.Dispose();
    pause_.Dispose();
    isPaused_.Dispose();
    setState_.Dispose();
    getState_.Dispose();
    getAudioSpots_.Dispose();
    getActiveAudioSpots_.Dispose();
    getPausableSpots_.Dispose();
    getActivePausableSpots_.Dispose();
    getProfilerStats_.Dispose();
    disposables_.Dispose();
}

}  // namespace korvan
