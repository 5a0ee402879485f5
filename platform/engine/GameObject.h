#pragma once
// GameObject: a named node of a scene, with a transform, components and children.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"

namespace korvan::engine {

class Transform;

// How tools treat an object; the engine itself only stores them.
enum class HideFlags : uint32_t {
    None = 0,
    HideInHierarchy = 1,
    HideInInspector = 2,
    DontSaveInEditor = 4,
    NotEditable = 8,
    DontSaveInBuild = 16,
    DontUnloadUnusedAsset = 32,
    DontSave = 4 | 16 | 32,
    HideAndDontSave = 1 | 4 | 8 | 16 | 32,
};
constexpr HideFlags operator|(HideFlags a, HideFlags b) {
    return static_cast<HideFlags>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr HideFlags operator&(HideFlags a, HideFlags b) {
    return static_cast<HideFlags>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}

// A scene node. Main-thread only; the running engine (Runtime) owns every object, and its scene
// lists the root ones. Code holds Ref<GameObject> handles (see Object for when destruction
// happens).
//
// Activity: an object is active in the hierarchy when it and all its ancestors are active. When
// that changes, its components are enabled or disabled, then its own Enable or Disable event
// fires, then the same happens to its children: parents before children, components in the order
// they were added.
class GameObject final : public Object {
public:
    ~GameObject() override;

    // A new active object under `parent` (keeping the parent's pose as its frame), or at the root
    // of the scene being built or else of the active scene. Fails with std::logic_error while no
    // Runtime runs.
    static Ref<GameObject> Create(std::string name = {}, const Ref<Transform>& parent = nullptr);
    // A copy of `original` with its children: names, layers, flags, activity, local poses and
    // components (through Component::Clone). The copy's callbacks run once it is complete; a
    // component that cannot be copied fails the copy with std::logic_error, leaving nothing behind.
    static Ref<GameObject> Instantiate(const GameObject& original, const Ref<Transform>& parent = nullptr);
    // The first object active in the hierarchy named `name`, over the loaded scenes in load order,
    // then the objects kept across scenes. A path "a/b/c" names an object c under b under a (a
    // anywhere, or a root when the path starts with "/").
    static Ref<GameObject> Find(std::string_view nameOrPath);

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // 0..31; anything else fails with std::invalid_argument.
    int Layer() const { return layer_; }
    void SetLayer(int layer);
    HideFlags GetHideFlags() const { return hideFlags_; }
    void SetHideFlags(HideFlags flags) { hideFlags_ = flags; }

    // A root object kept across scenes survives every scene load and unload; its children go with
    // it. Only root objects can be kept (a child logs a warning and stays as it is); clearing the
    // flag moves the object back to the active scene.
    bool KeepAcrossScenes() const;
    void SetKeepAcrossScenes(bool keep);

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    Transform& GetTransform() const { return *transform_; }
    Scene GetScene() const;

    // Constructs a T (a Component) on this object. When the object is active, Awake and OnEnable
    // run before this returns; Start waits for the next fixed or update step.
    template <typename T, typename... Args>
    Ref<T> AddComponent(Args&&... args);
    // The first component that is a T, or none.
    template <typename T>
    Ref<T> GetComponent() const;
    template <typename T>
    std::vector<Ref<T>> GetComponents() const;
    template <typename T>
    Ref<T> GetOrAddComponent();
    // Components that are a T on this object and its descendants, parents before children.
    // Objects inactive in the hierarchy are skipped unless `includeInactive`; disabled components
    // are always included.
    template <typename T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const;
    // The first T on this object or its nearest ancestor that has one.
    template <typename T>
    Ref<T> GetComponentInParent() const;
    std::vector<Ref<Component>> GetAllComponents() const;

    // An object raises Lifecycle::Enable, Disable and Destroy only; asking for another step fails
    // with std::invalid_argument. Destroy fires for every object, after its components' Destroy.
    IEvent<>& On(Lifecycle step);

private:
    friend class Component;
    friend class Transform;
    friend class detail::Core;

    explicit GameObject(std::string name);

    void DestroyNow() override;
    void QueueDestroy() override;
    void Attach(std::unique_ptr<Component> component);
    std::vector<Ref<Component>> LifecycleComponents() const;  // all but the transform
    void Remove(Component* component);
    // Whether components may run: active in the hierarchy, not being destroyed, not being built.
    bool LifecycleActive() const;
    void SyncLifecycle();
    GameObject* ParentObject() const;
    void CollectSubtree(std::vector<GameObject*>& into) const;
    void RunDestroyCallbacks();
    template <typename T>
    void CollectInChildren(std::vector<Ref<T>>& into, bool includeInactive) const;

    std::string name_;
    int layer_ = 0;
    HideFlags hideFlags_ = HideFlags::None;
    bool activeSelf_ = true;
    bool activeState_ = false;  // the last synced LifecycleActive()
    bool destroying_ = false;
    bool queuedForDestroy_ = false;
    bool destroyCallbacksRan_ = false;
    bool building_ = false;     // holds the subtree's callbacks while a copy or template is built
    int sceneHandle_ = 0;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    Event<> enableEvent_, disableEvent_, destroyEvent_;
};

template <typename T, typename... Args>
Ref<T> GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent makes components");
    static_assert(!std::is_same_v<T, Transform>, "every object has exactly one transform");
    std::unique_ptr<T> component;
    {
        detail::ComponentOwnerScope scope(*this);
        component = std::make_unique<T>(std::forward<Args>(args)...);
    }
    Ref<T> result(component.get());
    Attach(std::move(component));
    return result;
}

template <typename T>
Ref<T> GameObject::GetComponent() const {
    for (auto& component : components_)
        if (auto* match = dynamic_cast<T*>(component.get())) return Ref<T>(match);
    return nullptr;
}

template <typename T>
std::vector<Ref<T>> GameObject::GetComponents() const {
    std::vector<Ref<T>> result;
    for (auto& component : components_)
        if (auto* match = dynamic_cast<T*>(component.get())) result.emplace_back(match);
    return result;
}

template <typename T>
Ref<T> GameObject::GetOrAddComponent() {
    if (auto existing = GetComponent<T>()) return existing;
    return AddComponent<T>();
}

template <typename T>
std::vector<Ref<T>> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<Ref<T>> result;
    CollectInChildren(result, includeInactive);
    return result;
}

template <typename T>
Ref<T> GameObject::GetComponentInChildren(bool includeInactive) const {
    auto all = GetComponentsInChildren<T>(includeInactive);
    return all.empty() ? Ref<T>() : all.front();
}

template <typename T>
Ref<T> GameObject::GetComponentInParent() const {
    for (const GameObject* object = this; object; object = object->ParentObject())
        if (auto match = object->GetComponent<T>()) return match;
    return nullptr;
}

template <typename T>
void GameObject::CollectInChildren(std::vector<Ref<T>>& into, bool includeInactive) const {
    std::vector<GameObject*> subtree;
    CollectSubtree(subtree);
    for (GameObject* object : subtree) {
        if (!includeInactive && !object->ActiveInHierarchy()) continue;
        for (auto& component : object->components_)
            if (auto* match = dynamic_cast<T*>(component.get())) into.emplace_back(match);
    }
}

template <typename T>
Ref<T> Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

template <typename T>
std::vector<Ref<T>> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

// Ties `disposable` to `owner`: it is disposed when the object is destroyed (also with its parent or scene), so a
// subscription whose callbacks capture the object is never called after it is gone. Returns the
// disposable. Fails with std::invalid_argument naming "disposable" when it is null.
DisposablePtr AddTo(DisposablePtr disposable, GameObject& owner);

template <class D>
    requires(std::derived_from<D, IDisposable> && !std::same_as<D, IDisposable>)
std::shared_ptr<D> AddTo(std::shared_ptr<D> disposable, GameObject& owner) {
    AddTo(DisposablePtr(disposable), owner);
    return disposable;
}


}  // namespace korvan::engine
