/*
 * Drives a component from construction to destruction. The owner is handed over through a
 * main-thread variable, set by a scope around construction and consumed by the constructor. After
 * that, changes of active or enabled state meet in SyncLifecycle, which works out what is due and
 * calls Run; Run calls the virtual method, then the listeners of that step. Callbacks may destroy
 * the component, so a Ref is checked before members are used again.
 */
#include "platform/engine/Component.h"
#include "platform/engine/TypeName.h"


#include <cstdlib>
#include <stdexcept>
#include <typeinfo>

#include "platform/engine/Transform.h"
#include "platform/engine/detail/Core.h"

namespace korvan::engine {
namespace {

// The object whose AddComponent is constructing a component right now (main thread only).
GameObject* pendingOwner = nullptr;

GameObject* TakePendingOwner() {
    GameObject* owner = pendingOwner;
    if (!owner) throw std::logic_error("components are made by GameObject::AddComponent");
    // Cleared on use, so one scope supplies one component: a second one constructed directly
    // inside the first one's constructor throws instead of silently sharing its owner.
    pendingOwner = nullptr;
    return owner;
}

const char* StepName(Lifecycle step) {
    switch (step) {
        case Lifecycle::Awake: return "Awake";
        case Lifecycle::Enable: return "OnEnable";
        case Lifecycle::Start: return "Start";
        case Lifecycle::FixedUpdate: return "FixedUpdate";
        case Lifecycle::Update: return "Update";
        case Lifecycle::LateUpdate: return "LateUpdate";
        case Lifecycle::Disable: return "OnDisable";
        case Lifecycle::Destroy: return "OnDestroy";
    }
    return "callback";
}

}  // namespace

namespace detail {
// Remembers the previous value so that scopes can nest when a constructor adds further components.
ComponentOwnerScope::ComponentOwnerScope(GameObject& owner) : previous_(pendingOwner) { pendingOwner = &owner; }
ComponentOwnerScope::~ComponentOwnerScope() { pendingOwner = previous_; }
}  // namespace detail

Component::Component() : gameObject_(TakePendingOwner()) {}

// The copy belongs to the pending owner, not to the source's object. Listeners and lifecycle
// progress are not copied, so it goes through Awake and Start itself.
Component::Component(const Component& other)
    : Object(), gameObject_(TakePendingOwner()), enabled_(other.enabled_), takesPart_(other.takesPart_) {}

Component::~Component() = default;

Transform& Component::GetTransform() const { return gameObject_->GetTransform(); }

void Component::SetEnabled(bool enabled) {
    if (!takesPart_ || enabled_ == enabled) return;
    enabled_ = enabled;
    SyncLifecycle();
}

bool Component::IsActiveAndEnabled() const { return enabledState_; }

std::string Component::TypeName() const { return korvan::TypeName(typeid(*this)); }

IEvent<>& Component::On(Lifecycle step) {
    // Allocated on first use, with one slot per step indexed by the enumerator's value; a new step
    // needs a larger array.
    if (!events_) events_ = std::make_unique<std::array<Event<>, 8>>();
    return (*events_)[static_cast<size_t>(step)];
}

std::unique_ptr<Component> Component::Clone() const {
    throw std::logic_error(TypeName() + " cannot be copied: it does not derive from CopyableComponent");
}

void Component::SyncLifecycle() {
    if (!takesPart_) return;
    // Awake depends on the object being active, not on `enabled_`, so a disabled component still
    // awakes.
    if (gameObject_->activeState_ && !awoken_ && !destroying_) {
        awoken_ = true;
        Ref<Component> self(this);
        Run(Lifecycle::Awake);
        if (!self) return;
    }
    // Computed after Awake, which may have changed the inputs: if Awake disables the component,
    // this is false and OnEnable is not run.
    const bool enable = gameObject_->activeState_ && enabled_ && awoken_ && !destroying_;
    if (enable == enabledState_) return;
    // Recorded before the callback, so a nested call compares against the new state and does not
    // run the same step twice.
    enabledState_ = enable;
    if (enable) {
        // Start is queued on the first enabling only; disabling and enabling again before it runs
        // adds no second entry.
        if (!started_ && !startQueued_) {
            startQueued_ = true;
            detail::Core::Current().pendingStarts.emplace_back(this);
        }
        Run(Lifecycle::Enable);
    } else {
        Run(Lifecycle::Disable);
    }
}

void Component::Run(Lifecycle step) {
    Ref<Component> self(this);
    try {
        switch (step) {
            case Lifecycle::Awake: Awake(); break;
            case Lifecycle::Enable: OnEnable(); break;
            case Lifecycle::Start: Start(); break;
            case Lifecycle::FixedUpdate: FixedUpdate(); break;
            case Lifecycle::Update: Update(); break;
            case Lifecycle::LateUpdate: LateUpdate(); break;
            case Lifecycle::Disable: OnDisable(); break;
            case Lifecycle::Destroy: OnDestroy(); break;
        }
    } catch (...) {
        auto error = std::current_exception();
        // An exception is logged here and goes no further, so the listeners below still run. The
        // type name is read only if the component survived its callback.
        detail::LogCallbackFailure(std::string(StepName(step)) + " of " + (self ? TypeName() : "a destroyed component"),
                                   error);
    }
    if (self) RaiseEvent(step);
}

void Component::RaiseEvent(Lifecycle step) {
    if (!events_) return;
    auto& event = (*events_)[static_cast<size_t>(step)];
    if (event.Count() == 0) return;
    try {
        event.Invoke();
    } catch (...) {
        detail::LogCallbackFailure(std::string(StepName(step)) + " listener of " + TypeName(), std::current_exception());
    }
}

void Component::RunDestroyCallbacks() {
    // A component that never awoke gets no OnDestroy, but its listeners are still told, so
    // disposables tied to it are released.
    if (awoken_)
        Run(Lifecycle::Destroy);
    else
        RaiseEvent(Lifecycle::Destroy);
}

void Component::QueueDestroy() {
    if (!takesPart_) throw std::logic_error("a transform cannot be destroyed on its own; destroy its object");
    // Repeated requests are dropped, as are those made while the object itself is being destroyed.
    if (destroying_ || queuedForDestroy_ || gameObject_->destroying_) return;
    queuedForDestroy_ = true;
    detail::Core::Current().destroyQueue.emplace_back(this);
}

void Component::DestroyNow() {
    if (!takesPart_) throw std::logic_error("a transform cannot be destroyed on its own; destroy its object");
    if (destroying_ || gameObject_->destroying_) return;
    // Set first, as it forces the enabled state to false: SyncLifecycle then runs OnDisable, if
    // the component was enabled, ahead of OnDestroy. It also turns a nested DestroyNow into a
    // no-op.
    destroying_ = true;
    Ref<Component> self(this);
    SyncLifecycle();
    if (!self) return;
    RunDestroyCallbacks();
    if (self) gameObject_->Remove(this);
}

namespace detail {

DisposablePtr TieToDestroy(DisposablePtr disposable, IEvent<>& destroyed) {
    if (!disposable) throw std::invalid_argument("AddTo: disposable is null");
    // The registration lives in the event, which goes with its owner.
    (void)destroyed.Subscribe([disposable] { disposable->Dispose(); });
    return disposable;
}

}  // namespace detail

DisposablePtr AddTo(DisposablePtr disposable, Component& owner) {
    return detail::TieToDestroy(std::move(disposable), owner.On(Lifecycle::Destroy));
}

}  // namespace korvan::engine
