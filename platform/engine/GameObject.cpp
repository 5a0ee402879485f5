/*
 * Builds, copies, finds, activates and destroys scene objects, each owning its components and
 * reaching its parent and children through its transform. State changes funnel into SyncLifecycle,
 * which compares LifecycleActive with the last applied activeState_ and passes a change to the
 * components, the object's event and then the children. Destruction marks the subtree, disables
 * it, runs the destroy callbacks and only then frees the memory. Hooks and listeners can destroy
 * or move objects at nearly every step, so the code holds Refs across such calls and tests them
 * again before touching the object.
 */
#include "platform/engine/GameObject.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/engine/detail/Core.h"

namespace korvan::engine {
namespace {

// Stops a listener's exception here, so that the caller can still reach the children or finish the
// destruction. Event::Invoke is left at the throw, so listeners after the failing one miss this
// event.
void RaiseGuarded(Event<>& event, const char* what, const std::string& name) {
    if (event.Count() == 0) return;
    try {
        event.Invoke();
    } catch (...) {
        detail::LogCallbackFailure(std::string(what) + " listener of '" + name + "'", std::current_exception());
    }
}

}  // namespace

GameObject::GameObject(std::string name) : name_(std::move(name)) {
    // The scope must be open before the transform is constructed, since a Component learns its
    // object from it.
    detail::ComponentOwnerScope scope(*this);
    std::unique_ptr<Transform> transform(new Transform());
    transform_ = transform.get();
    components_.push_back(std::move(transform));
}

// Popping one at a time fixes the order, which a vector's own destructor does not promise, and
// keeps the transform present while the other components are destroyed.
GameObject::~GameObject() {
    // Components go in reverse order of addition; the transform last.
    while (!components_.empty()) components_.pop_back();
}

Ref<GameObject> GameObject::Create(std::string name, const Ref<Transform>& parent) {
    return detail::Core::Current().CreateObject(std::move(name), parent.Get());
}

Ref<GameObject> GameObject::Instantiate(const GameObject& original, const Ref<Transform>& parent) {
    auto& core = detail::Core::Current();
    GameObject& root = core.CreateObject(original.name_, parent.Get(), true);
    Ref<GameObject> result(root);

    // Copies `from` onto `to` and then its children below `to`.
    std::function<void(const GameObject&, GameObject&)> copy = [&](const GameObject& from, GameObject& to) {
        // The fields are set directly, without SetActive, so the copying itself triggers no enable
        // or disable pass.
        to.layer_ = from.layer_;
        to.hideFlags_ = from.hideFlags_;
        to.activeSelf_ = from.activeSelf_;
        to.transform_->localPosition_ = from.transform_->localPosition_;
        to.transform_->localRotation_ = from.transform_->localRotation_;
        to.transform_->localScale_ = from.transform_->localScale_;
        to.transform_->MarkChanged();
        for (auto& component : from.components_) {
            // The transform is skipped because the constructor of `to` has already made one; its
            // local values were copied above.
            if (!component->takesPart_) continue;
            std::unique_ptr<Component> clone;
            {
                // Clone runs a copy constructor, which takes the new object from this scope and
                // not from the component being copied.
                detail::ComponentOwnerScope scope(to);
                clone = component->Clone();
            }
            to.Attach(std::move(clone));
        }
        // A copy placed inside the original shows up among its children: skip it.
        const std::vector<Transform*> children = from.transform_->children_;
        for (Transform* child : children) {
            // Without this test, copying A under A would descend into the copy, make a copy of
            // that below it, and never end.
            if (child == root.transform_) continue;
            // Children need no building mark of their own: LifecycleActive walks up the parents
            // and stops at the root's.
            GameObject& childCopy = core.CreateObject(child->gameObject_->name_, to.transform_);
            copy(*child->gameObject_, childCopy);
        }
    };
    try {
        copy(original, root);
    } catch (...) {
        // `result` is empty if the root was destroyed during the copying, for instance by a
        // component's constructor; then there is nothing left to abandon. The same holds for
        // finishing below.
        if (result) core.AbandonBuilding(root);
        throw;
    }
    if (result) core.FinishBuilding(root);
    return result;
}

Ref<GameObject> GameObject::Find(std::string_view nameOrPath) {
    auto& core = detail::Core::Current();
    const bool anchored = !nameOrPath.empty() && nameOrPath.front() == '/';
    // "/UI/Menu" becomes first "UI" and rest "Menu", and only root objects are compared with "UI".
    // Without the leading slash, objects at any depth are.
    if (anchored) nameOrPath.remove_prefix(1);
    if (nameOrPath.empty()) return nullptr;
    const size_t slash = nameOrPath.find('/');
    const std::string_view first = nameOrPath.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : nameOrPath.substr(slash + 1);

    std::vector<int> order = core.sceneOrder;
    // The keep scene is searched last, so a match in an ordinary loaded scene wins over a kept
    // object.
    order.push_back(core.keepScene);
    for (int handle : order) {
        auto* scene = core.FindScene(handle);
        if (!scene || !scene->loaded) continue;
        for (Transform* root : scene->roots) {
            std::vector<GameObject*> candidates;
            if (anchored)
                candidates.push_back(root->gameObject_);
            else
                root->gameObject_->CollectSubtree(candidates);
            for (GameObject* candidate : candidates) {
                if (candidate->name_ != first) continue;
                GameObject* found = candidate;
                if (!rest.empty()) {
                    auto target = candidate->transform_->Find(rest);
                    found = target ? target->gameObject_ : nullptr;
                }
                // An inactive match does not end the search; a later candidate with the same name
                // may still be active.
                if (found && found->ActiveInHierarchy()) return found;
            }
        }
    }
    return nullptr;
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) throw std::invalid_argument("a layer is 0..31, not " + std::to_string(layer));
    layer_ = layer;
}

// There is no separate flag: being kept simply means belonging to the keep scene.
bool GameObject::KeepAcrossScenes() const { return sceneHandle_ == detail::Core::Current().keepScene; }

void GameObject::SetKeepAcrossScenes(bool keep) {
    auto& core = detail::Core::Current();
    if (transform_->parent_) {
        Log::Warning("'{}' is not a root object: only root objects are kept across scenes", name_);
        return;
    }
    const int target = keep ? core.keepScene : core.CreationScene();
    if (target != sceneHandle_) core.MoveRoot(*transform_, target);
}

// Looks at the active flags alone. An object still being built or destroyed can pass here and yet
// fail LifecycleActive, which is what decides whether hooks run.
bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* object = this; object; object = object->ParentObject())
        if (!object->activeSelf_) return false;
    return true;
}

// Below an inactive parent only the flag changes, as LifecycleActive stays false; the hooks follow
// when the parent is activated and its SyncLifecycle reaches this object.
void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    SyncLifecycle();
}

Scene GameObject::GetScene() const { return detail::Core::SceneOf(sceneHandle_); }

std::vector<Ref<Component>> GameObject::GetAllComponents() const {
    std::vector<Ref<Component>> result;
    for (auto& component : components_) result.emplace_back(component.get());
    return result;
}

IEvent<>& GameObject::On(Lifecycle step) {
    switch (step) {
        case Lifecycle::Enable: return enableEvent_;
        case Lifecycle::Disable: return disableEvent_;
        case Lifecycle::Destroy: return destroyEvent_;
        default: throw std::invalid_argument("a scene object raises only the Enable, Disable and Destroy events");
    }
}

// Returns Refs in a separate list because hooks may add or remove components while the caller
// loops, which would invalidate iterators into components_.
std::vector<Ref<Component>> GameObject::LifecycleComponents() const {
    std::vector<Ref<Component>> result;
    result.reserve(components_.size());
    for (auto& component : components_)
        if (component->takesPart_) result.emplace_back(component.get());
    return result;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    components_.push_back(std::move(component));
    // Comes after the push_back, so hooks that run here already find the component on its object.
    raw->SyncLifecycle();
}

void GameObject::Remove(Component* component) {
    auto it = std::find_if(components_.begin(), components_.end(),
                           [component](const std::unique_ptr<Component>& c) { return c.get() == component; });
    // Erasing the owning pointer destroys the component; one that is not in the list is ignored.
    if (it != components_.end()) components_.erase(it);
}

GameObject* GameObject::ParentObject() const {
    return transform_->parent_ ? transform_->parent_->gameObject_ : nullptr;
}

bool GameObject::LifecycleActive() const {
    for (const GameObject* object = this; object; object = object->ParentObject())
        if (!object->activeSelf_ || object->destroying_ || object->building_) return false;
    auto* scene = detail::Core::Current().FindScene(sceneHandle_);
    return scene && !scene->building;
}

void GameObject::SyncLifecycle() {
    const bool active = LifecycleActive();
    // Children depend on this same result, so when it is unchanged they need no visit.
    if (active == activeState_) return;
    // Stored before the hooks run, so a hook that calls SetActive compares against the new state
    // and its nested pass works correctly.
    activeState_ = active;
    Ref<GameObject> self(this);
    for (auto& component : LifecycleComponents())
        if (component) component->SyncLifecycle();
    if (!self) return;
    // Skips an outdated event: if an OnEnable hook calls SetActive(false), the nested pass raises
    // the disable event and sets activeState_ to false, and the outer pass, with `active` true,
    // raises nothing.
    if (activeState_ == active) RaiseGuarded(active ? enableEvent_ : disableEvent_, active ? "OnEnable" : "OnDisable", name_);
    if (!self) return;
    for (auto& child : transform_->Children())
        if (child) child->gameObject_->SyncLifecycle();
}

// Lists an object before its children, inactive ones included; DestroyNow relies on this order.
void GameObject::CollectSubtree(std::vector<GameObject*>& into) const {
    into.push_back(const_cast<GameObject*>(this));
    for (Transform* child : transform_->children_) child->gameObject_->CollectSubtree(into);
}

void GameObject::RunDestroyCallbacks() {
    if (destroyCallbacksRan_) return;
    // Set before the callbacks because DestroyNow makes two passes and a callback may lead back
    // here; the callbacks must run once.
    destroyCallbacksRan_ = true;
    destroying_ = true;
    Ref<GameObject> self(this);
    for (auto& component : LifecycleComponents()) {
        if (!component) continue;
        component->destroying_ = true;
        component->RunDestroyCallbacks();
    }
    if (self) RaiseGuarded(destroyEvent_, "OnDestroy", name_);
}

void GameObject::QueueDestroy() {
    // Repeated requests leave a single queue entry, and an object already being destroyed is not
    // queued at all.
    if (destroying_ || queuedForDestroy_) return;
    queuedForDestroy_ = true;
    detail::Core::Current().destroyQueue.emplace_back(this);
}

void GameObject::DestroyNow() {
    if (destroying_) return;
    auto& core = detail::Core::Current();
    std::vector<GameObject*> subtree;
    CollectSubtree(subtree);
    // Callbacks may free objects, which would leave the raw pointers dangling; the Refs can be
    // tested.
    std::vector<Ref<GameObject>> members(subtree.begin(), subtree.end());
    // Marking everything first makes LifecycleActive false for the whole subtree, and a callback
    // that destroys a member returns at once, leaving the freeing to this call.
    for (GameObject* object : subtree) object->destroying_ = true;

    // Disable the whole subtree first (parents first), then the destroy callbacks, parents first.
    SyncLifecycle();
    for (auto& member : members)
        if (member) member->RunDestroyCallbacks();

    // Free what is below this object now (callbacks may have added children) and the members that
    // callbacks moved elsewhere; children before parents.
    std::vector<GameObject*> doomed;
    CollectSubtree(doomed);
    for (auto& member : members)
        if (member) member->CollectSubtree(doomed);
    // Say A holds B, B holds C, and callbacks add D to A and move C elsewhere. The lists overlap
    // as A, B, D, A, B, D, B, C; keeping first occurrences gives A, B, D, C, freed as C, D, B, A.
    std::set<GameObject*> seen;
    std::vector<Ref<GameObject>> order;
    for (GameObject* object : doomed)
        if (seen.insert(object).second) order.emplace_back(object);
    // Only objects that joined during the callbacks, such as D, still have theirs to run; the
    // others return at once.
    for (auto& object : order)
        if (object) object->RunDestroyCallbacks();
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (*it) core.Free(**it);
}

DisposablePtr AddTo(DisposablePtr disposable, GameObject& owner) {
    // RunDestroyCallbacks raises this event after the components' own destroy callbacks, so they
    // can still use what is tied here.
    return detail::TieToDestroy(std::move(disposable), owner.On(Lifecycle::Destroy));
}

}  // namespace korvan::engine
