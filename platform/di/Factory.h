#pragma once
// Factories bound in a container: each Create(args...) makes a new product with the container's
// dependencies.
//
//   class SpotModelFactory : public di::PlaceholderFactory<ISpotModel, std::shared_ptr<SpotResponse>> {};
//
//   container.BindFactory<SpotModelFactory>().FromFactory<CustomSpotsFactory>();
//   container.BindFactory<NetworkUser::Factory>();                       // builds the product type
//   container.BindFactory<PageFactory>().FromSubContainerResolve(
//       [](di::DiContainer& page, std::shared_ptr<AppNavigationPage> entry) { page.Install<PageInstaller>(entry); });
//
// Creation methods:
// - FromNew<T>() (the default when the product is constructible): builds T by its recipe, the
//   factory's arguments filling its dependencies of their types first (see InjectArguments).
// - FromMethod(fn(DiContainer&, args...)).
// - FromSubContainerResolve(install(DiContainer&, args...)): a new child container per product,
//   filled by `install`, built and initialised; the product is resolved from it and keeps it alive.
//   A failure while building reaches the caller of Create, after the child has been disposed.
// - FromFactory<TCustom>(): delegates to one TCustom (an IFactory of the same signature) built with
//   the container, which may take the default factory or others as its own dependencies.
// The factory object itself is bound AsCached by default, under its own type.
//
// Products belong to the caller; the container does not dispose them. Main thread only.

#include <functional>
#include <memory>
#include <tuple>
#include <utility>

#include "platform/di/DiContainer.h"
#include "platform/di/TypeName.h"

namespace korvan::di {

template <typename TProduct, typename... TArgs>
class IFactory {
public:
    virtual ~IFactory() = default;
    virtual std::shared_ptr<TProduct> Create(TArgs... arguments) = 0;
};

// A factory whose way of creating is set by its binding. Subclass it to give a factory its type.
template <typename TProduct, typename... TArgs>
class PlaceholderFactory : public IFactory<TProduct, TArgs...> {
public:
    using Product = TProduct;
    using Creator = std::function<std::shared_ptr<TProduct>(TArgs...)>;

    std::shared_ptr<TProduct> Create(TArgs... arguments) override {
        if (!creator_) throw DiException("The factory '" + TypeName(typeid(*this)) + "' was not made by a binding");
        return creator_(std::forward<TArgs>(arguments)...);
    }

private:
    template <typename, typename, typename...>
    friend class FactoryBinder;
    Creator creator_;
};

namespace detail {

template <typename P, typename... A>
struct FactorySignature {};

template <typename P, typename... A>
FactorySignature<P, A...> FactorySignatureOf(PlaceholderFactory<P, A...>*);

inline std::shared_ptr<DiContainer> LockFactoryContainer(const std::weak_ptr<DiContainer>& container) {
    auto locked = container.lock();
    if (!locked || locked->IsDisposed()) throw DiException("A factory was used after its container was disposed");
    return locked;
}

}  // namespace detail

template <typename TFactory, typename TProduct, typename... TArgs>
class FactoryBinder : public BindingBuilder {
public:
    using Creator = std::function<std::shared_ptr<TProduct>(TArgs...)>;
    // Makes the factory's creator once the factory's container is known.
    using Recipe = std::function<Creator(InjectContext&)>;

    FactoryBinder(DiContainer& container, ConcreteBinder<TFactory> binder)
        : BindingBuilder(binder), recipe_(std::make_shared<Recipe>()) {
        static_assert(IsConstructible<TFactory>, "the container cannot build the factory type (see Inject.h)");
        binder.FromMethod([recipe = recipe_](InjectContext& context) {
            if (!*recipe)
                throw DiException("The factory '" + TypeName<TFactory>() + "' has no way to create '" +
                                  TypeName<TProduct>() + "': give it a From... method");
            auto factory = Construct<TFactory>(context);
            factory->creator_ = (*recipe)(context);
            return factory;
        });
        AsCached();
        if constexpr (IsConstructible<TProduct>) FromNew<TProduct>();
    }

    template <typename T = TProduct>
    FactoryBinder& FromNew() {
        static_assert(std::is_base_of_v<TProduct, T> || std::is_same_v<TProduct, T>, "FromNew<T>(): T is no product");
        static_assert(IsConstructible<T>, "FromNew<T>(): the container cannot build T (see Inject.h)");
        *recipe_ = [](InjectContext& context) -> Creator {
            return [container = std::weak_ptr<DiContainer>(context.ContainerPtr())](TArgs... arguments) {
                auto locked = detail::LockFactoryContainer(container);
                return std::shared_ptr<TProduct>(locked->template Instantiate<T>(std::forward<TArgs>(arguments)...));
            };
        };
        return *this;
    }

    template <typename F>
    FactoryBinder& FromMethod(F method) {
        *recipe_ = [method = std::move(method)](InjectContext& context) -> Creator {
            return [container = std::weak_ptr<DiContainer>(context.ContainerPtr()), method](TArgs... arguments) {
                auto locked = detail::LockFactoryContainer(container);
                return std::shared_ptr<TProduct>(method(*locked, std::forward<TArgs>(arguments)...));
            };
        };
        return *this;
    }

    FactoryBinder& FromSubContainerResolve(std::function<void(DiContainer&, TArgs...)> install) {
        *recipe_ = [install = std::move(install)](InjectContext& context) -> Creator {
            return [container = std::weak_ptr<DiContainer>(context.ContainerPtr()), install](TArgs... arguments) {
                auto child = detail::LockFactoryContainer(container)->CreateSubContainer();
                std::shared_ptr<TProduct> product;
                try {
                    install(*child, std::forward<TArgs>(arguments)...);
                    child->ResolveRoots();
                    child->Initialize();
                    product = child->template Resolve<TProduct>();
                } catch (...) {
                    child->Dispose();
                    throw;
                }
                struct Hold {
                    std::shared_ptr<DiContainer> container;
                    std::shared_ptr<TProduct> product;
                };
                auto hold = std::make_shared<Hold>(Hold{std::move(child), product});
                return std::shared_ptr<TProduct>(hold, product.get());
            };
        };
        return *this;
    }

    template <typename TCustom>
    FactoryBinder& FromFactory() {
        static_assert(std::is_base_of_v<IFactory<TProduct, TArgs...>, TCustom>,
                      "FromFactory<T>(): T must implement the factory's IFactory");
        *recipe_ = [](InjectContext& context) -> Creator {
            auto custom = context.Container().template Instantiate<TCustom>();
            return [custom](TArgs... arguments) { return custom->Create(std::forward<TArgs>(arguments)...); };
        };
        return *this;
    }

private:
    std::shared_ptr<Recipe> recipe_;
};

namespace detail {
template <typename TFactory, typename P, typename... A>
FactoryBinder<TFactory, P, A...> MakeFactoryBinder(DiContainer& container, FactorySignature<P, A...>) {
    return FactoryBinder<TFactory, P, A...>(container, container.Bind<TFactory>());
}
}  // namespace detail

template <typename TFactory>
auto DiContainer::BindFactory() {
    using Signature = decltype(detail::FactorySignatureOf(static_cast<TFactory*>(nullptr)));
    return detail::MakeFactoryBinder<TFactory>(*this, Signature{});
}

}  // namespace korvan::di
