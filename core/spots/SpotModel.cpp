#include "core/spots/SpotModel.h"

#include "platform/engine/GameObject.h"

namespace korvan {

// Works IsActive out again whenever one of the model's own inputs changes. It is held by the
// inputs' observer lists; the model's disposables unsubscribe it before the model goes.
class SpotModel::Activity final : public rx::IObserver<bool>, public rx::IObserver<std::optional<bool>> {
public:
    explicit Activity(SpotModel& model) : model_(&model) {}
    void OnNext(const bool&) override { model_->UpdateActive(); }
    void OnNext(const std::optional<bool>&) override { model_->UpdateActive(); }
    void OnError(std::exception_ptr error) override { rx::RaiseUnhandledError(error); }
    void OnCompleted() override {}

private:
    SpotModel* model_;
};

SpotModel::SpotModel(std::shared_ptr<engine::Ref<engine::GameObject>> sceneObject)
    : sceneObject_(sceneObject ? *sceneObject : engine::Ref<engine::GameObject>()) {}

SpotModel::~SpotModel() = default;

const rx::ReactiveCommand<bool>& SpotModel::SetActive() const {
    if (!setActive_) {
        setActive_.emplace();
        disposables_.Add(setActive_->Subscribe([this](const bool& active) { isActiveSelf_.SetValue(active); }));
    }
    return *setActive_;
}

const rx::ReadOnlyReactiveProperty<bool>& SpotModel::StateIs(rx::ReadOnlyReactiveProperty<bool>& slot,
                                                             LoadStates wanted) const {
    if (!slot) slot = rx::MapProperty(loadState_.AsReadOnly(), [wanted](LoadStates state) { return state == wanted; });
    return slot;
}

// Active: not disposed, the scene object active in the hierarchy, not muted, and the overruling
// value when there is one, else IsActiveSelf. Until the scene object is destroyed its activity
// follows its Enable and Disable; a spot without one is never active.
void SpotModel::Initialize() {
    if (sceneObject_) {
        auto& object = *sceneObject_;
        disposables_.Add(object.On(engine::Lifecycle::Enable).Subscribe([this] {
            objectActive_ = true;
            UpdateActive();
        }));
        disposables_.Add(object.On(engine::Lifecycle::Disable).Subscribe([this] {
            objectActive_ = false;
            UpdateActive();
        }));
        objectActive_ = object.ActiveInHierarchy();
    }
    auto activity = std::make_shared<Activity>(*this);
    disposables_.Add(isActiveSelf_.Subscribe(rx::ObserverPtr<bool>(activity)));
    disposables_.Add(isActiveSelfOverruled_.Subscribe(rx::ObserverPtr<std::optional<bool>>(activity)));
    disposables_.Add(isMuted_.Subscribe(rx::ObserverPtr<bool>(activity)));
}

void SpotModel::UpdateActive() {
    const bool active = !isDisposed_ && objectActive_ && !isMuted_.Value() &&
                        isActiveSelfOverruled_.Value().value_or(isActiveSelf_.Value());
    isActive_.SetValue(active);
}

void SpotModel::Dispose() {
    if (isDisposed_) return;
    isDisposed_ = true;
    isActive_.SetValue(false);
    disposables_.Dispose();
    disposed_.OnNext(rx::Unit{});
    disposed_.OnCompleted();
    if (sceneObject_) engine::Object::Destroy(engine::Ref<engine::Object>(sceneObject_.Get()));
}

}  // namespace korvan
