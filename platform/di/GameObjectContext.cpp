/*
 * Gives an object tree its own child container, and makes new instances whose components are
 * injected before they wake. Run lets the installers on the object fill the child container, then
 * queues the tree's other injectables and initialises it. A nested context is one of those
 * injectables, so injecting it starts its own Run one level down. New instances are built under an
 * inactive holder, then moved to their real parent.
 */
#include "platform/di/GameObjectContext.h"

#include <vector>

namespace korvan::di {

GameObjectContext::GameObjectContext() {
    // The destroy event fires for every component, also on an object that never became active.
    destroyed_ = On(engine::Lifecycle::Destroy).Subscribe([this] { Dispose(); });
}

GameObjectContext::GameObjectContext(const GameObjectContext& other)
    : engine::CopyableComponent<GameObjectContext>(other) {
    Installers() = other.Installers();
    // The callback captures this, so a copy needs its own subscription to dispose its own
    // container.
    destroyed_ = On(engine::Lifecycle::Destroy).Subscribe([this] { Dispose(); });
}

GameObjectContext::~GameObjectContext() {
    // Ends the subscription, whose callback holds a bare this that would dangle after destruction.
    destroyed_->Dispose();
}

void GameObjectContext::Construct(InjectContext& context) {
    Run(context.ContainerPtr());
}

void GameObjectContext::Run(std::shared_ptr<DiContainer> parent, InjectArguments arguments) {
    if (!parent) throw DiException("GameObjectContext::Run needs a parent container");
    // Checked outside the try block, so a refused second Run throws without disposing the
    // container already in use.
    if (IsInstalled()) throw DiException("The GameObjectContext of '" + GetGameObject().Name() + "' already runs");
    auto& root = GetGameObject();
    auto own = [&] {
        std::vector<engine::Component*> components;
        for (auto& component : root.GetAllComponents())
            if (component.Get() != this) components.push_back(component.Get());
        return components;
    }();
    try {
        InstallInto(parent->CreateSubContainer(), nullptr, [&](DiContainer& container) {
            for (auto* component : own) {
                auto* installer = dynamic_cast<IInstaller*>(component);
                if (!installer) continue;
                // Injection comes first because Install may use the injected members. The
                // arguments are not moved, since several installers can receive them.
                if (auto* injectable = dynamic_cast<IInjectable*>(component)) container.Inject(*injectable, arguments);
                container.Install(*installer);
            }
            for (auto* injectable : detail::InjectablesOf(root, this)) {
                auto* component = dynamic_cast<engine::Component*>(injectable);
                // Installers on the root object were already injected in the loop above. One on a
                // descendant object is injected here like other components, but its Install is not
                // called.
                if (&component->GetGameObject() == &root && dynamic_cast<IInstaller*>(component)) continue;
                // Injected within this call, while the component certainly exists.
                container.QueueForInject(std::shared_ptr<IInjectable>(std::shared_ptr<void>(), injectable));
            }
        });
        Initialize();
    } catch (...) {
        Dispose();
        throw;
    }
}

namespace detail {
namespace {

// Runs `build` on a new instance made under an inactive holder at `parent`, then moves the
// instance under `parent` keeping its local pose. Nothing is left behind when `build` fails.
template <typename Build>
auto InstantiateHeld(const std::string& name, const Instantiator& instantiate,
                     const engine::Ref<engine::Transform>& parent, Build&& build) {
    // The holder keeps the instance inactive, so no component wakes before it is injected.
    auto holder = engine::GameObject::Create("[" + name + " being built]", parent);
    holder->SetActive(false);
    try {
        auto instance = instantiate(engine::Ref<engine::Transform>(&holder->GetTransform()));
        auto result = build(*instance);
        // Must come before the holder is destroyed, or the instance would go with it. Leaving the
        // inactive holder lets the components wake, so build has to be finished by now.
        instance->GetTransform().SetParent(parent, false);
        engine::Object::DestroyImmediate(engine::Ref<engine::Object>(holder.Get()));
        return result;
    } catch (...) {
        engine::Object::DestroyImmediate(engine::Ref<engine::Object>(holder.Get()));
        throw;
    }
}

// Example: with context A on root R, context B on its child C and component X below C, X gives B,
// B is looked up from its parent and gives A, and A gives null. The component must lie in root's
// tree, because the climb ends at a context or at root and does not check for a missing parent.
const GameObjectContext* NearestContext(const engine::GameObject& root, const engine::Component& component) {
    const engine::GameObject* object = &component.GetGameObject();
    if (dynamic_cast<const GameObjectContext*>(&component)) {
        if (object == &root) return nullptr;
        object = &object->GetTransform().Parent()->GetGameObject();
    }
    for (;;) {
        if (auto context = object->GetComponent<GameObjectContext>()) return context.Get();
        if (object == &root) return nullptr;
        object = &object->GetTransform().Parent()->GetGameObject();
    }
}

}  // namespace

std::vector<IInjectable*> InjectablesOf(const engine::GameObject& root, const GameObjectContext* owner) {
    std::vector<IInjectable*> result;
    for (auto& component : root.GetComponentsInChildren<engine::Component>(true)) {
        if (component.Get() == owner) continue;
        auto* injectable = dynamic_cast<IInjectable*>(component.Get());
        if (injectable && NearestContext(root, *component) == owner) result.push_back(injectable);
    }
    return result;
}

engine::Ref<engine::GameObject> InstantiateInjected(DiContainer& container, const std::string& sourceName,
                                                    const Instantiator& instantiate,
                                                    const engine::Ref<engine::Transform>& parent) {
    return InstantiateHeld(sourceName, instantiate, parent, [&](engine::GameObject& instance) {
        // With a null owner the list holds the components that have no context above them and the
        // outermost contexts, which then run under container and inject their own trees.
        for (auto* injectable : InjectablesOf(instance, nullptr)) container.Inject(*injectable);
        return engine::Ref<engine::GameObject>(&instance);
    });
}

engine::Ref<GameObjectContext> InstantiateWithContext(DiContainer& container, const std::string& sourceName,
                                                      const Instantiator& instantiate,
                                                      const engine::Ref<engine::Transform>& parent,
                                                      InjectArguments arguments) {
    return InstantiateHeld(sourceName, instantiate, parent, [&](engine::GameObject& instance) {
        auto context = instance.GetComponent<GameObjectContext>();
        if (!context)
            throw DiException("The template '" + sourceName + "' has no GameObjectContext on its root object");
        // The arguments can be moved because InstantiateHeld calls build once. shared_from_this
        // requires that a shared_ptr already owns the container.
        context->Run(container.shared_from_this(), std::move(arguments));
        return context;
    });
}

// An empty reference is ignored. Destroying the object raises the destroy event, on which the
// context disposes its container.
void DestroyInstance(const engine::Ref<GameObjectContext>& context) {
    if (context) engine::Object::DestroyImmediate(engine::Ref<engine::Object>(&context->GetGameObject()));
}

}  // namespace detail
}  // namespace korvan::di
