#pragma once
// GameObjectContext: the component that gives a scene object, and the objects below it, a child
// container of their own: a loaded space, a spot, a page view. The container lives until the
// object is destroyed, which disposes it.
//
// Templates carry a GameObjectContext on their root and installer components beside it; a factory
// makes a product from a template like this:
//
//   container.BindFactory<SpotFactory>().FromMethod([tpl](di::DiContainer& c, std::shared_ptr<SpotResponse> r) {
//       return di::CreateFromTemplate<ISpotModel>(c, *tpl, spotsRoot, r);
//   });

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/di/Context.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"

namespace korvan::di {

// Main thread only. The component owns its container; the container's parent is the one given to
// Run. Copying the object copies the shared installer list, not the container. A context below
// another context's object is run by that context, as one of its injected components.
class GameObjectContext final : public engine::CopyableComponent<GameObjectContext>,
                                public Context,
                                public IInjectable {
public:
    GameObjectContext();
    GameObjectContext(const GameObjectContext& other);
    ~GameObjectContext() override;

    // Makes the container as a child of `parent` and builds it, in this order: the shared
    // installers of Installers(); the components of this object that are installers, in component
    // order, each injected first with `arguments` when it is also injectable; the other injectable
    // components of this object and its descendants (those under a nested context excepted) are
    // injected; the eager objects are created; the container is initialised. A failure disposes
    // the container and leaves Run. Running it again fails with DiException.
    void Run(std::shared_ptr<DiContainer> parent, InjectArguments arguments = {});
    template <typename... Args>
    void Run(std::shared_ptr<DiContainer> parent, Args&&... arguments)
        requires(sizeof...(Args) > 0 && !(std::is_same_v<std::decay_t<Args>, InjectArguments> && ...))
    {
        InjectArguments extra;
        (extra.AddAny(std::forward<Args>(arguments)), ...);
        Run(std::move(parent), std::move(extra));
    }

    // Runs under the container that injects it.
    void Construct(InjectContext& context) override;

private:
    DisposablePtr destroyed_;
};

namespace detail {

using Instantiator = std::function<engine::Ref<engine::GameObject>(const engine::Ref<engine::Transform>&)>;

// Places a new instance (made by `instantiate` under the transform it is given) inactive, runs its
// context under `container` with `arguments`, then moves it under `parent` keeping its local pose,
// so that its components are injected before they first wake. On failure nothing is left behind.
engine::Ref<GameObjectContext> InstantiateWithContext(DiContainer& container, const std::string& sourceName,
                                                      const Instantiator& instantiate,
                                                      const engine::Ref<engine::Transform>& parent,
                                                      InjectArguments arguments);
void DestroyInstance(const engine::Ref<GameObjectContext>& context);

// The injectable components of `root`'s tree that `owner` (a context on `root`, or none) injects:
// those whose nearest context, looking up from their object (from its parent for a context) no
// further than `root`, is `owner`. In hierarchy order.
std::vector<IInjectable*> InjectablesOf(const engine::GameObject& root, const GameObjectContext* owner);

// A new instance whose injectable components are injected by `container`, before they wake.
engine::Ref<engine::GameObject> InstantiateInjected(DiContainer& container, const std::string& sourceName,
                                                    const Instantiator& instantiate,
                                                    const engine::Ref<engine::Transform>& parent);

template <typename TProduct, typename... Args>
std::shared_ptr<TProduct> CreateFromInstance(DiContainer& container, const std::string& sourceName,
                                             const Instantiator& instantiate,
                                             const engine::Ref<engine::Transform>& parent, Args&&... arguments) {
    InjectArguments extra;
    (extra.AddAny(std::forward<Args>(arguments)), ...);
    auto context = InstantiateWithContext(container, sourceName, instantiate, parent, std::move(extra));
    try {
        return context->Container()->template Resolve<TProduct>();
    } catch (...) {
        DestroyInstance(context);
        throw;
    }
}

}  // namespace detail

// A new instance of `source` as a sub-container of `container` whose installers receive
// `arguments`; the product is resolved from it. The instance (and so the sub-container) lives
// until its object is destroyed. A failure while building reaches the caller, leaving nothing.
template <typename TProduct, typename... Args>
std::shared_ptr<TProduct> CreateFromTemplate(DiContainer& container, const engine::Template& source,
                                             const engine::Ref<engine::Transform>& parent, Args&&... arguments) {
    return detail::CreateFromInstance<TProduct>(
        container, source.Name(), [&](const engine::Ref<engine::Transform>& under) { return source.Instantiate(under); },
        parent, std::forward<Args>(arguments)...);
}

// A new instance of `source` under `parent` whose components are injected by `container` before
// they first wake (contexts in it run under `container`). The instance is the scene's; nothing
// of it is bound.
inline engine::Ref<engine::GameObject> InstantiateTemplate(DiContainer& container, const engine::Template& source,
                                                           const engine::Ref<engine::Transform>& parent = nullptr) {
    return detail::InstantiateInjected(
        container, source.Name(), [&](const engine::Ref<engine::Transform>& under) { return source.Instantiate(under); },
        parent);
}

// The same from a copy of an existing object.
template <typename TProduct, typename... Args>
std::shared_ptr<TProduct> CreateFromTemplate(DiContainer& container, const engine::GameObject& original,
                                             const engine::Ref<engine::Transform>& parent, Args&&... arguments) {
    return detail::CreateFromInstance<TProduct>(
        container, original.Name(),
        [&](const engine::Ref<engine::Transform>& under) { return engine::GameObject::Instantiate(original, under); },
        parent, std::forward<Args>(arguments)...);
}

}  // namespace korvan::di
