#include "core/spots/SpotModel.h"

#include <tuple>

#include "platform/rx/Combining.h"
#include "platform/rx/Operators.h"

namespace korvan {

namespace {

rx::ReadOnlyReactiveProperty<bool> StateIs(const rx::ReactiveProperty<LoadStates>& state, LoadStates wanted) {
    return state.Select([wanted](LoadStates value) { return value == wanted; }).ToReadOnlyReactiveProperty();
}

// Whether the object is active in the hierarchy now, then each change; ends when it is destroyed.
rx::Observable<bool> ObjectActivity(const engine::Ref<engine::GameObject>& object) {
    return rx::Observable<bool>::Create([object](const rx::ObserverPtr<bool>& observer) -> DisposablePtr {
        if (!object) {
            observer->OnNext(false);
            observer->OnCompleted();
            return nullptr;
        }
        auto subscriptions = std::make_shared<CompositeDisposable>();
        subscriptions->Add(object->On(engine::Lifecycle::Enable).Subscribe([observer] { observer->OnNext(true); }));
        subscriptions->Add(object->On(engine::Lifecycle::Disable).Subscribe([observer] { observer->OnNext(false); }));
        subscriptions->Add(object->On(engine::Lifecycle::Destroy).Subscribe([observer] { observer->OnCompleted(); }));
        observer->OnNext(object->ActiveInHierarchy());
        return subscriptions;
    });
}

}  // namespace

SpotModel::SpotModel(std::shared_ptr<engine::Ref<engine::GameObject>> sceneObject)
    : sceneObject_(sceneObject ? *sceneObject : engine::Ref<engine::GameObject>()),
      isLoading_(StateIs(loadState_, LoadStates::Loading)),
      isLoaded_(StateIs(loadState_, LoadStates::Loaded)),
      loadFailed_(StateIs(loadState_, LoadStates::Failed)) {
    disposables_.Add(setActive_.Subscribe([this](const bool& active) { isActiveSelf_.SetValue(active); }));
}

SpotModel::~SpotModel() = default;

void SpotModel::Initialize() {
    disposables_.Add(rx::CombineLatest(isDisposed_, ObjectActivity(sceneObject_), isActiveSelf_,
                                       isActiveSelfOverruled_, isMuted_,
                                       [](bool disposed, bool objectActive, bool self, std::optional<bool> overruled,
                                          bool muted) {
                                           if (disposed || !objectActive || muted) return false;
                                           return overruled.value_or(self);
                                       })
                         .Subscribe([this](const bool& active) { isActive_.SetValue(active); }));
}

void SpotModel::Dispose() {
    if (isDisposed_.Value()) return;
    isDisposed_.SetValue(true);
    disposables_.Dispose();
    isActive_.SetValue(false);
    disposed_.OnNext(rx::Unit{});
    disposed_.OnCompleted();
    if (sceneObject_) engine::Object::Destroy(engine::Ref<engine::Object>(sceneObject_.Get()));
}

}  // namespace korvan
