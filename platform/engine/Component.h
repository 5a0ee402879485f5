#pragma once
// Component: a behaviour attached to a scene object, with the engine's lifecycle callbacks.

#include <array>
#include <concepts>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Object.h"

namespace korvan::engine {

class GameObject;
class Transform;

namespace detail {
class Core;
}  // namespace detail

// The steps of a component's life, in the order they first happen.
enum class Lifecycle {
    Awake,        // once, when its object is first active in the hierarchy
    Enable,       // each time it becomes enabled on an active object
    Start,        // once, before its first FixedUpdate or Update
    FixedUpdate,  // each fixed step
    Update,       // each frame
    LateUpdate,   // each frame, after every Update
    Disable,      // each time it stops being enabled on an active object (also before Destroy)
    Destroy,      // once, when it or its object is destroyed
};

// Base of everything attached to a GameObject. Main-thread only.
//
// Components are made only by GameObject::AddComponent, which owns them through their object; the
// object is known from the constructor on. The engine calls the protected hooks below; an
// exception thrown by a hook is logged and the frame goes on. Awake and Destroy hooks run only for
// components whose object was once active; the Destroy event fires for every component.
// Frame hooks (FixedUpdate, Update, LateUpdate) run for started, enabled components of active
// objects, in the order the components started. A component that does not override a frame hook
// costs the frame loop nothing for it after its first run (its events still fire for listeners);
// an override therefore never calls the base class's empty frame hook.
class Component : public Object {
public:
    ~Component() override;

    GameObject& GetGameObject() const { return *gameObject_; }
    Transform& GetTransform() const;

    // A disabled component keeps its object but receives no Enable, Start or frame hooks.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Its OnEnable has run and no OnDisable since: enabled on an object active in the hierarchy
    // (and not held back while its object is being built).
    bool IsActiveAndEnabled() const;

    // The readable class name, for messages.
    std::string TypeName() const;

    // An event raised after the hook of `step` has run. Listeners may be added at any time; the
    // Destroy event is the last one.
    IEvent<>& On(Lifecycle step);

    // Shortcuts to the same calls on the component's object.
    template <typename T>
    Ref<T> GetComponent() const;
    template <typename T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const;

    // Makes a copy for an object being copied (GameObject::Instantiate). Components that can be
    // copied derive from CopyableComponent; for others copying their object fails.
    virtual std::unique_ptr<Component> Clone() const;

protected:
    Component();
    // The copy carries the enabled flag only; it belongs to the object under construction.
    Component(const Component& other);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base frame hooks only note that the component has none of its own.
    virtual void FixedUpdate() { MarkIdle(Lifecycle::FixedUpdate); }
    virtual void Update() { MarkIdle(Lifecycle::Update); }
    virtual void LateUpdate() { MarkIdle(Lifecycle::LateUpdate); }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Transform;
    friend class detail::Core;

    void DestroyNow() override;
    void QueueDestroy() override;
    // Brings the Awake / Enable / Disable state in line with the component's and object's state.
    void SyncLifecycle();
    // The hook of `step`, then its event; a failure of either is logged.
    void Run(Lifecycle step);
    void RaiseEvent(Lifecycle step);
    void MarkIdle(Lifecycle step) { idleSteps_ |= static_cast<unsigned char>(1u << static_cast<unsigned>(step)); }
    // Whether the frame loop has anything to run for `step`: a hook of its own, or listeners.
    bool RunsFrameStep(Lifecycle step) const {
        if (!(idleSteps_ & (1u << static_cast<unsigned>(step)))) return true;
        return events_ && (*events_)[static_cast<size_t>(step)].Count() > 0;
    }
    // OnDestroy (when it was awoken) and the Destroy event.
    void RunDestroyCallbacks();

    GameObject* gameObject_;
    bool enabled_ = true;
    bool takesPart_ = true;  // false for the transform, which has no lifecycle
    bool awoken_ = false;
    bool enabledState_ = false;  // OnEnable ran without a matching OnDisable
    bool started_ = false;
    bool startQueued_ = false;
    bool destroying_ = false;
    bool queuedForDestroy_ = false;
    unsigned char idleSteps_ = 0;  // bits by Lifecycle: frame hooks found to be the base's empty ones
    std::unique_ptr<std::array<Event<>, 8>> events_;
};

// Gives `Derived` a Clone() through its copy constructor.
template <typename Derived, typename Base = Component>
class CopyableComponent : public Base {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }

protected:
    using Base::Base;
};

namespace detail {

// Hands the object being built to the Component constructor that AddComponent is about to run.
class ComponentOwnerScope {
public:
    explicit ComponentOwnerScope(GameObject& owner);
    ~ComponentOwnerScope();
    ComponentOwnerScope(const ComponentOwnerScope&) = delete;
    ComponentOwnerScope& operator=(const ComponentOwnerScope&) = delete;

private:
    GameObject* previous_;
};

}  // namespace detail

// Ties `disposable` to `owner`: it is disposed when the component is destroyed (also with its object), so a
// subscription whose callbacks capture the component is never called after it is gone. Returns the
// disposable. Fails with std::invalid_argument naming "disposable" when it is null.
DisposablePtr AddTo(DisposablePtr disposable, Component& owner);

template <class D>
    requires(std::derived_from<D, IDisposable> && !std::same_as<D, IDisposable>)
std::shared_ptr<D> AddTo(std::shared_ptr<D> disposable, Component& owner) {
    AddTo(DisposablePtr(disposable), owner);
    return disposable;
}

}  // namespace korvan::engine

// Component's template members are defined with GameObject's.
#include "platform/engine/GameObject.h"
