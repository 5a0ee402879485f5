#pragma once
// How a type tells the container what it needs. C++ has no reflection, so each type states it once,
// in the lightest of three forms (checked in this order):
//
//   1. A factory function, for anything unusual:
//        static std::shared_ptr<T> Create(di::InjectContext& context);
//   2. A list of constructor arguments; each is resolved in order and passed to the constructor:
//        using Inject = di::Inject<SpaceModel, di::Id<std::string, "platformType">,
//                                  di::Optional<IVideoPlayerFactory>, di::All<IJsonConverter>>;
//        MyController(std::shared_ptr<SpaceModel>, std::shared_ptr<std::string>,
//                     std::shared_ptr<IVideoPlayerFactory>, std::vector<std::shared_ptr<IJsonConverter>>);
//      A plain type X is required; Optional<X> gives nullptr when unbound; All<X> is every binding;
//      Id<X, "id"> looks X up under that id; DiContainer gives the container itself.
//   3. A default constructor.
//
// For BindInterfacesTo, a type also lists the interfaces it is bound under (its lifecycle roles
// are found by the container without being listed):
//        using Interfaces = di::Interfaces<ISpaceLoadController>;

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/di/InjectContext.h"

namespace korvan::di {

template <typename... Dependencies>
struct Inject {};

template <typename... Contracts>
struct Interfaces {};

// A compile-time id text for Id<T, "id">.
template <std::size_t N>
struct IdText {
    char value[N]{};
    constexpr IdText(const char (&text)[N]) { std::copy_n(text, N, value); }
    constexpr std::string_view View() const { return std::string_view(value, N - 1); }
};

template <typename T, IdText Text>
struct Id {};

template <typename T>
struct Optional {};

template <typename T>
struct All {};

namespace detail {

template <typename Declared>
struct Dependency {
    using Type = std::shared_ptr<Declared>;
    static Type Get(InjectContext& context) { return context.Resolve<Declared>(); }
};
template <typename T, IdText Text>
struct Dependency<Id<T, Text>> {
    using Type = std::shared_ptr<T>;
    static Type Get(InjectContext& context) { return context.ResolveId<T>(Text.View()); }
};
template <typename T>
struct Dependency<Optional<T>> {
    using Type = std::shared_ptr<T>;
    static Type Get(InjectContext& context) { return context.TryResolve<T>(); }
};
template <typename T, IdText Text>
struct Dependency<Optional<Id<T, Text>>> {
    using Type = std::shared_ptr<T>;
    static Type Get(InjectContext& context) { return context.TryResolveId<T>(Text.View()); }
};
template <typename T>
struct Dependency<All<T>> {
    using Type = std::vector<std::shared_ptr<T>>;
    static Type Get(InjectContext& context) { return context.ResolveAll<T>(); }
};

template <typename T, typename = void>
struct HasCreate : std::false_type {};
template <typename T>
struct HasCreate<T, std::void_t<decltype(T::Create(std::declval<InjectContext&>()))>>
    : std::is_convertible<decltype(T::Create(std::declval<InjectContext&>())), std::shared_ptr<T>> {};

template <typename List>
struct IsInjectList : std::false_type {};
template <typename... Ds>
struct IsInjectList<Inject<Ds...>> : std::true_type {};

template <typename T, typename = void>
struct HasInjectList : std::false_type {};
template <typename T>
struct HasInjectList<T, std::void_t<typename T::Inject>> : IsInjectList<typename T::Inject> {};

template <typename List>
struct IsInterfaceList : std::false_type {};
template <typename... Is>
struct IsInterfaceList<Interfaces<Is...>> : std::true_type {};

template <typename T, typename = void>
struct HasInterfaceList : std::false_type {};
template <typename T>
struct HasInterfaceList<T, std::void_t<typename T::Interfaces>> : IsInterfaceList<typename T::Interfaces> {};

template <typename T, typename... Ds>
std::shared_ptr<T> ConstructFromList(InjectContext& context, Inject<Ds...>*) {
    // Braced initialisation resolves the dependencies left to right, in declaration order.
    std::tuple<typename Dependency<Ds>::Type...> arguments{Dependency<Ds>::Get(context)...};
    return std::apply([](auto&... a) { return std::make_shared<T>(std::move(a)...); }, arguments);
}

}  // namespace detail

// True when T states a recipe (Create or an Inject list); a default constructor is the fallback.
template <typename T>
inline constexpr bool HasInjectionRecipe = detail::HasCreate<T>::value || detail::HasInjectList<T>::value;

template <typename T>
inline constexpr bool IsConstructible =
    HasInjectionRecipe<T> || (std::is_default_constructible_v<T> && !std::is_abstract_v<T>);

// Builds a T by its recipe (see the top of this file).
template <typename T>
std::shared_ptr<T> Construct(InjectContext& context) {
    if constexpr (detail::HasCreate<T>::value) {
        return T::Create(context);
    } else if constexpr (detail::HasInjectList<T>::value) {
        return detail::ConstructFromList<T>(context, static_cast<typename T::Inject*>(nullptr));
    } else {
        static_assert(IsConstructible<T>,
                      "the container cannot build this type: give it `using Inject = di::Inject<...>;`, "
                      "`static std::shared_ptr<T> Create(di::InjectContext&)` or a default constructor");
        return std::make_shared<T>();
    }
}

}  // namespace korvan::di
