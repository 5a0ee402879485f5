#pragma once
// The dependency-injection container: typed bindings, lifetimes, parents, decorators, installers
// and the lifecycle of what it owns.
//
// Binding statements read like this (each statement is complete at the end of its expression):
//
//   container.Bind<IBackendService>().To<BackendService>().AsSingle().NonLazy();
//   container.BindInterfacesAndSelfTo<SpaceLoadController>().AsSingle().NonLazy();
//   container.Bind<std::string>().WithId("platformType").FromInstance(platformType);
//   container.Bind<Guid>().FromResolveGetter<ISpotModel>([](ISpotModel& m) { return m.Uuid(); });
//   container.Bind<SpotsSettings>().FromInstance(settings).WhenInjectedInto<SpaceInstaller>();
//   container.Bind<ILocalisation>().To<Localisation>().AsSingle().IfNotBound();
//   container.Rebind<ILocalizationProvider>().To<AppLocalizationProvider>().AsSingle();
//   container.Decorate<IAssetDownloader>().With<SharedDownloaderDecorator>().AsCached().NonLazy();
//   container.Install<SpotInstaller>(record);
//
// How types are built is stated by the types themselves (Inject.h). Factories are in Factory.h,
// memory pools in MemoryPool.h, installers in Installer.h, the holders of the project, scene and
// object containers in ProjectContext.h, SceneContext.h and GameObjectContext.h.
//
// Rules:
// - Lifetimes: AsTransient (the default) makes a new object per request; AsCached keeps one object
//   per binding statement; AsSingle keeps one object per concrete type in this container, shared by
//   every AsSingle statement that builds that type with To<T>() (a From... source is per statement;
//   such shared statements may not bring arguments of their own).
// - Lookup: a request is answered by the first container, from this one up through its parents,
//   that has a matching binding. Ids must match exactly (no id matches only bindings without one).
//   A binding limited by WhenInjectedInto is seen only when building one of its consumers, and
//   there it wins over the container's unlimited bindings of the same contract. Two matches for a
//   single Resolve are an error. The binding's object is built from the container that holds it.
// - ResolveAll lists this container's matches in binding order, then each parent's, outwards.
// - IfNotBound drops a contract already bound under the same id here or in any parent; Rebind
//   removes this container's earlier bindings of the contract first.
// - Decorators wrap every object resolved for their contract (any id) from their container or its
//   children, whichever container holds the binding: a parent's decorators wrap first, and within
//   one container they stack in declaration order (the first wraps the real object). A decorator
//   receives the object it wraps as its dependency of the decorated contract.
// - Ownership: the container owns what it builds under AsSingle and AsCached, and instances given
//   with FromOwnedInstance. Transient products, plain instances and getter values are not its own.
// - Build: ResolveRoots() injects queued objects, then creates owned instances and every NonLazy
//   binding in binding order. Initialize() first initialises the parent (a child built while its
//   parent is still being built waits for it and is initialised right after it), creates every
//   owned binding whose type is initialisable or tickable, then calls IInitializable::Initialize
//   once per owned object in binding order; objects created later are initialised on creation.
//   Tickables are then ticked by rx::MainThread() every frame, in creation order.
// - Dispose() disposes the live child containers first (newest first), then calls Dispose on every
//   owned IDisposable in reverse creation order, then LateDispose on every owned ILateDisposable in
//   reverse creation order. A failure there is logged and the rest still run. A destroyed
//   container disposes itself. A disposed container refuses every further use. A container that
//   ticks must be disposed while rx::MainThread() is still installed.
//
// Main thread only, no locks. Containers are owned by whoever made them (the contexts, a binding
// for its private child, a factory's product for its own child); neither parent nor child owns the
// other, and a parent going away disposes its children first. An object that keeps its container
// (DiContainer injected) forms a cycle that the container's Dispose() breaks.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/di/DiException.h"
#include "platform/di/Inject.h"
#include "platform/di/InjectContext.h"
#include "platform/di/Lifecycle.h"
#include "platform/rx/Disposable.h"

namespace korvan::di {

class DiContainer;
class IInstaller;

enum class Lifetime : uint8_t { Transient, Cached, Single };

namespace detail {

// The lifecycle roles of one owned object.
struct Roles {
    std::shared_ptr<IInitializable> initializable;
    DisposablePtr disposable;
    std::shared_ptr<ILateDisposable> lateDisposable;
    std::shared_ptr<ITickable> tickable;
    std::shared_ptr<ILateTickable> lateTickable;
    bool Any() const { return initializable || disposable || lateDisposable || tickable || lateTickable; }
};

template <typename Role, typename T>
std::shared_ptr<Role> RoleOf(const std::shared_ptr<T>& object) {
    if constexpr (std::is_base_of_v<Role, T>)
        return object;
    else if constexpr (std::is_polymorphic_v<T>)
        return std::dynamic_pointer_cast<Role>(object);
    else
        return nullptr;
}

template <typename T>
Roles RolesOf(const std::shared_ptr<void>& erased) {
    auto object = std::static_pointer_cast<T>(erased);
    return Roles{RoleOf<IInitializable>(object), RoleOf<IDisposable>(object), RoleOf<ILateDisposable>(object),
                 RoleOf<ITickable>(object), RoleOf<ILateTickable>(object)};
}

// Types that must exist once the container starts, because they act by themselves.
template <typename T>
inline constexpr bool kStartsWithContainer =
    std::is_base_of_v<IInitializable, T> || std::is_base_of_v<ITickable, T> || std::is_base_of_v<ILateTickable, T>;

// Turns a pointer to the concrete object into a pointer to one contract of it.
using Caster = std::shared_ptr<void> (*)(const std::shared_ptr<void>&);

template <typename Contract, typename Concrete>
std::shared_ptr<void> CastTo(const std::shared_ptr<void>& concrete) {
    static_assert(std::is_base_of_v<Contract, Concrete> || std::is_same_v<Contract, Concrete>,
                  "the bound type does not implement the contract");
    return std::static_pointer_cast<Contract>(std::static_pointer_cast<Concrete>(concrete));
}

struct Contract {
    std::type_index type;
    Caster cast;
};

// The contracts of one statement and its concrete type, in a table made once per pair of them;
// each statement keeps only the mark of those a later Rebind or IfNotBound took away.
template <typename T, typename... Contracts>
std::span<const Contract> ContractTable() {
    static_assert(sizeof...(Contracts) <= 32, "a binding statement takes at most 32 contracts");
    static const Contract table[] = {Contract{std::type_index(typeid(Contracts)), &CastTo<Contracts, T>}...};
    return table;
}

class ContractList {
public:
    ContractList() = default;
    explicit ContractList(std::span<const Contract> table) : table_(table) {}

    bool Empty() const { return live_ == 0; }
    // Calls fn(contract) for each contract still held, in declaration order.
    template <typename F>
    void ForEach(F&& fn) const {
        for (size_t i = 0; i < table_.size(); ++i)
            if (live_ & (uint32_t{1} << i)) fn(table_[i]);
    }
    const Contract* Find(std::type_index type) const {
        for (size_t i = 0; i < table_.size(); ++i)
            if ((live_ & (uint32_t{1} << i)) && table_[i].type == type) return &table_[i];
        return nullptr;
    }
    const Contract& Front() const { return *Find(table_.front().type); }
    template <typename Pred>
    void EraseIf(Pred&& pred) {
        for (size_t i = 0; i < table_.size(); ++i)
            if ((live_ & (uint32_t{1} << i)) && pred(table_[i])) live_ &= ~(uint32_t{1} << i);
    }

private:
    std::span<const Contract> table_;
    uint32_t live_ = table_.size() >= 32 ? ~uint32_t{0} : (uint32_t{1} << table_.size()) - 1;
};

// Builds the concrete object of a binding; the context belongs to the container holding it.
using Provider = std::function<std::shared_ptr<void>(InjectContext&)>;

enum class Source : uint8_t { None, Construct, Method, Instance, OwnedInstance, Getter, SubContainer };

// The types of a pack, in a table made once per pack.
template <typename... Ts>
std::span<const std::type_index> TypeList() {
    if constexpr (sizeof...(Ts) == 0) {
        return {};
    } else {
        static const std::type_index types[] = {std::type_index(typeid(Ts))...};
        return types;
    }
}

// One binding statement, filled by the binders and sealed when the statement is complete. A scene
// may hold thousands of object containers, each with a few of these: keep it small.
struct Binding {
    std::span<const std::type_index> declared;  // contracts as written, for messages and Rebind
    ContractList contracts;
    std::string id;
    // WhenInjectedInto, made with the first consumer; none: every consumer.
    std::unique_ptr<std::vector<std::type_index>> consumers;
    std::optional<std::type_index> concrete;
    Provider provider;
    Roles (*roles)(const std::shared_ptr<void>&) = nullptr;
    InjectArguments arguments;

    // A decorator statement: `decorated` is its contract; its objects per wrapped object.
    const std::type_info* decorated = nullptr;
    using Decorations = std::map<const void*, std::pair<std::shared_ptr<void>, std::shared_ptr<void>>>;
    std::unique_ptr<Decorations> decorations;  // made with the first cached decoration

    std::shared_ptr<void> instance;

    uint32_t order = 0;
    Lifetime lifetime = Lifetime::Transient;
    Source source = Source::None;
    bool nonLazy = false;
    bool ifNotBound = false;
    bool rebind = false;
    bool removed = false;        // every contract was taken by a later Rebind
    bool lifecycleOnly = false;  // bound under no contract, for its lifecycle roles
    bool startsWithContainer = false;
    bool sealed = false;
    bool hasInstance = false;

    bool Limited() const { return consumers && !consumers->empty(); }
    bool LimitedTo(std::type_index consumer) const {
        return consumers && std::find(consumers->begin(), consumers->end(), consumer) != consumers->end();
    }
    void AddConsumer(std::type_index consumer) {
        if (!consumers) consumers = std::make_unique<std::vector<std::type_index>>();
        consumers->push_back(consumer);
    }

    bool Owns() const {
        if (source == Source::OwnedInstance) return true;
        return lifetime != Lifetime::Transient && (source == Source::Construct || source == Source::Method);
    }
};

// The sealed bindings of each contract, in binding order. A small container (an object's, of
// which a scene may hold thousands) keeps no index of its own: its few statements are searched
// as they stand. Past kFlatLimit contracts a map by contract takes over, so that a large one still
// finds a contract at once.
class ContractIndex {
public:
    using Statements = std::vector<std::shared_ptr<Binding>>;

    // `statements` are the container's sealed statements, which `binding` has just joined.
    void Add(const Statements& statements, const std::shared_ptr<Binding>& binding) {
        if (Indexed()) {
            binding->contracts.ForEach([&](const Contract& c) { (*byType_)[c.type].push_back(binding); });
            return;
        }
        binding->contracts.ForEach([&](const Contract&) { ++count_; });
        if (count_ <= kFlatLimit) return;
        if (!byType_) byType_ = std::make_unique<ByType>();
        for (auto& statement : statements)
            if (!statement->decorated)
                statement->contracts.ForEach([&](const Contract& c) { (*byType_)[c.type].push_back(statement); });
    }
    // Calls fn(binding) for each binding of `type`, in binding order.
    template <typename F>
    void ForEach(const Statements& statements, std::type_index type, F&& fn) const {
        if (!Indexed()) {
            for (auto& statement : statements)
                if (!statement->decorated)
                    statement->contracts.ForEach([&](const Contract& c) {
                        if (c.type == type) fn(statement);
                    });
            return;
        }
        auto it = byType_->find(type);
        if (it == byType_->end()) return;
        for (auto& binding : it->second) fn(binding);
    }
    // Drops the bindings of `type` that no longer hold it.
    void Forget(std::type_index type) {
        if (!Indexed()) return;
        auto it = byType_->find(type);
        if (it != byType_->end())
            std::erase_if(it->second, [&](const std::shared_ptr<Binding>& b) { return !b->contracts.Find(type); });
    }
    void Clear() {
        count_ = 0;
        byType_.reset();
    }

private:
    using ByType = std::unordered_map<std::type_index, std::vector<std::shared_ptr<Binding>>>;
    static constexpr size_t kFlatLimit = 32;
    bool Indexed() const { return byType_ && !byType_->empty(); }
    size_t count_ = 0;
    // Made only when the container grows past kFlatLimit: most never do.
    std::unique_ptr<ByType> byType_;
};

// A map that a small container (of which a scene may hold thousands) keeps as a short list, and
// that turns into a hash map past kFlatLimit entries so that a large one still finds a key at once.
template <typename K, typename V>
class SmallMap {
public:
    V* Find(const K& key) {
        if (Grown()) {
            auto it = map_->find(key);
            return it == map_->end() ? nullptr : &it->second;
        }
        for (auto& entry : flat_)
            if (entry.first == key) return &entry.second;
        return nullptr;
    }
    // Adds `value` under `key` unless the key is there; returns the entry and whether it is new.
    std::pair<V*, bool> Emplace(const K& key, V value) {
        if (V* found = Find(key)) return {found, false};
        if (Grown()) return {&map_->emplace(key, std::move(value)).first->second, true};
        if (flat_.size() < kFlatLimit) {
            flat_.emplace_back(key, std::move(value));
            return {&flat_.back().second, true};
        }
        if (!map_) map_ = std::make_unique<std::unordered_map<K, V>>();
        for (auto& entry : flat_) map_->emplace(std::move(entry.first), std::move(entry.second));
        flat_.clear();
        flat_.shrink_to_fit();
        return {&map_->emplace(key, std::move(value)).first->second, true};
    }
    void Erase(const K& key) {
        if (Grown()) {
            map_->erase(key);
            return;
        }
        std::erase_if(flat_, [&](const std::pair<K, V>& entry) { return entry.first == key; });
    }
    void Clear() {
        flat_.clear();
        map_.reset();
    }

private:
    static constexpr size_t kFlatLimit = 16;
    bool Grown() const { return map_ && !map_->empty(); }
    std::vector<std::pair<K, V>> flat_;
    // Made only when the list outgrows kFlatLimit: most never do.
    std::unique_ptr<std::unordered_map<K, V>> map_;
};

template <typename T>
struct IsSharedPtr : std::false_type {};
template <typename T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

// Adapts a method's result to a shared pointer: shared pointers pass, values are copied into one.
template <typename R>
auto ToShared(R&& result) {
    using V = std::decay_t<R>;
    if constexpr (IsSharedPtr<V>::value)
        return V(std::forward<R>(result));
    else
        return std::make_shared<V>(std::forward<R>(result));
}

}  // namespace detail

// The options every binding statement shares.
class BindingBuilder {
public:
    BindingBuilder(DiContainer& container, std::shared_ptr<detail::Binding> binding)
        : container_(&container), binding_(std::move(binding)) {}

    BindingBuilder& WithId(std::string id);
    BindingBuilder& AsSingle();
    BindingBuilder& AsCached();
    BindingBuilder& AsTransient();
    // Created by ResolveRoots(), in binding order.
    BindingBuilder& NonLazy();
    BindingBuilder& Lazy();
    BindingBuilder& IfNotBound();

    template <typename... Consumers>
    BindingBuilder& WhenInjectedInto() {
        (Edit().AddConsumer(std::type_index(typeid(Consumers))), ...);
        return *this;
    }
    // Extra constructor arguments of this binding (see InjectArguments): shared pointers are passed
    // as they are, values as shared copies.
    template <typename... Args>
    BindingBuilder& WithArguments(Args&&... arguments) {
        auto& binding = Edit();
        (binding.arguments.AddAny(std::forward<Args>(arguments)), ...);
        return *this;
    }

protected:
    detail::Binding& Edit();

    DiContainer* container_;
    std::shared_ptr<detail::Binding> binding_;
};

// The first step of Bind<Contracts...>(): where the object comes from.
template <typename... Contracts>
class ConcreteBinder : public BindingBuilder {
public:
    using BindingBuilder::BindingBuilder;

    ConcreteBinder& WithId(std::string id) {
        BindingBuilder::WithId(std::move(id));
        return *this;
    }

    // Built by T's recipe (Inject.h).
    template <typename T>
    BindingBuilder& To() {
        static_assert(IsConstructible<T>, "To<T>(): the container cannot build T (see Inject.h)");
        auto& binding = SetSource<T>(detail::Source::Construct);
        binding.provider = [](InjectContext& context) {
            return std::static_pointer_cast<void>(Construct<T>(context));
        };
        return *this;
    }

    BindingBuilder& AsSelf()
        requires(sizeof...(Contracts) == 1)
    {
        return To<Contracts...>();
    }

    // The given object; the container neither initialises nor disposes it.
    template <typename T>
    BindingBuilder& FromInstance(std::shared_ptr<T> instance) {
        SetInstance<T>(std::move(instance), detail::Source::Instance);
        return *this;
    }
    // A value, held as a shared copy.
    template <typename T>
        requires(!detail::IsSharedPtr<std::decay_t<T>>::value && !std::is_same_v<std::decay_t<T>, std::nullptr_t>)
    BindingBuilder& FromInstance(T&& value) {
        return FromInstance(std::make_shared<std::decay_t<T>>(std::forward<T>(value)));
    }
    // A binding that exists but resolves to nullptr (a setting that has no value here).
    BindingBuilder& FromInstance(std::nullptr_t)
        requires(sizeof...(Contracts) == 1)
    {
        return FromInstance(std::shared_ptr<Contracts...>());
    }
    // The given object, owned from now on: initialised, ticked and disposed with the container.
    template <typename T>
    BindingBuilder& FromOwnedInstance(std::shared_ptr<T> instance) {
        SetInstance<T>(std::move(instance), detail::Source::OwnedInstance);
        return *this;
    }

    // The result of `method(InjectContext&)` (or `method()`): a shared pointer or a value. Owned by
    // the container under AsSingle or AsCached.
    template <typename F>
    BindingBuilder& FromMethod(F method) {
        using Result = decltype(detail::ToShared(Invoke(method, std::declval<InjectContext&>())));
        using T = typename Result::element_type;
        auto& binding = SetSource<T>(detail::Source::Method);
        binding.provider = [method = std::move(method)](InjectContext& context) mutable {
            return std::static_pointer_cast<void>(detail::ToShared(Invoke(method, context)));
        };
        return *this;
    }

    // A value read from another resolved object: `getter(Other&)` returns a shared pointer or a value.
    template <typename Other, typename G>
    BindingBuilder& FromResolveGetter(G getter) {
        using Result = decltype(detail::ToShared(getter(std::declval<Other&>())));
        using T = typename Result::element_type;
        auto& binding = SetSource<T>(detail::Source::Getter);
        binding.provider = [getter = std::move(getter)](InjectContext& context) mutable {
            auto other = context.Resolve<Other>();
            if (!other) throw DiException("FromResolveGetter: the resolved object is null");
            return std::static_pointer_cast<void>(detail::ToShared(getter(*other)));
        };
        return *this;
    }

    // Resolved from a private child container that `install` fills, built and initialised on first
    // use. The child lives as long as the container holding this binding, or (transient) the product.
    BindingBuilder& FromSubContainerResolve(std::function<void(DiContainer&)> install)
        requires(sizeof...(Contracts) == 1);

private:
    template <typename F>
    static decltype(auto) Invoke(F& method, InjectContext& context) {
        if constexpr (std::is_invocable_v<F&, InjectContext&>)
            return method(context);
        else
            return method();
    }

    template <typename T>
    detail::Binding& SetSource(detail::Source source) {
        auto& binding = Edit();
        binding.source = source;
        binding.concrete = std::type_index(typeid(T));
        if (!binding.lifecycleOnly)
            binding.contracts = detail::ContractList(detail::ContractTable<T, Contracts...>());
        binding.roles = &detail::RolesOf<T>;
        binding.startsWithContainer = detail::kStartsWithContainer<T>;
        return binding;
    }

    template <typename T>
    void SetInstance(std::shared_ptr<T> instance, detail::Source source) {
        auto& binding = SetSource<T>(source);
        binding.provider = [instance = std::static_pointer_cast<void>(std::move(instance))](InjectContext&) {
            return instance;
        };
        // An instance is one object whatever lifetime the statement names.
        binding.lifetime = Lifetime::Cached;
    }
};

// Decorate<Contract>().With<D>(): D wraps the objects of Contract (see the rules above).
template <typename Contract>
class DecoratorBinder {
public:
    DecoratorBinder(DiContainer& container, std::shared_ptr<detail::Binding> binding)
        : container_(&container), binding_(std::move(binding)) {}

    template <typename D>
    BindingBuilder With() {
        static_assert(std::is_base_of_v<Contract, D>, "a decorator must implement the decorated contract");
        static_assert(IsConstructible<D>, "With<D>(): the container cannot build D (see Inject.h)");
        auto& binding = *binding_;
        binding.source = detail::Source::Construct;
        binding.concrete = std::type_index(typeid(D));
        binding.contracts = detail::ContractList(detail::ContractTable<D, Contract>());
        binding.roles = &detail::RolesOf<D>;
        binding.provider = [](InjectContext& context) {
            return std::static_pointer_cast<void>(Construct<D>(context));
        };
        return BindingBuilder(*container_, binding_);
    }

private:
    DiContainer* container_;
    std::shared_ptr<detail::Binding> binding_;
};

class DiContainer : public std::enable_shared_from_this<DiContainer> {
public:
    // A root container (the project's).
    static std::shared_ptr<DiContainer> Create();
    // A child that falls back to this container for every lookup it cannot answer.
    std::shared_ptr<DiContainer> CreateSubContainer();

    ~DiContainer();
    DiContainer(const DiContainer&) = delete;
    DiContainer& operator=(const DiContainer&) = delete;

    // None for a root, and once the parent has disposed this container.
    DiContainer* Parent() const { return parent_; }

    // --- Binding ---------------------------------------------------------------------------

    // Binds the contracts; without a source, a single constructible contract is bound to itself.
    template <typename... Contracts>
    ConcreteBinder<Contracts...> Bind() {
        static_assert(sizeof...(Contracts) > 0, "Bind needs at least one contract");
        ConcreteBinder<Contracts...> binder(*this, NewStatement(detail::TypeList<Contracts...>()));
        if constexpr (sizeof...(Contracts) == 1 && (IsConstructible<Contracts> && ...)) binder.AsSelf();
        return binder;
    }
    template <typename... Contracts>
    ConcreteBinder<Contracts...> Rebind() {
        auto binder = Bind<Contracts...>();
        MarkRebind();
        return binder;
    }
    // Under the interfaces T lists in `using Interfaces = di::Interfaces<...>`, built as a T unless
    // a From... source follows (FromInstance, FromMethod). With an empty list, T takes part in the
    // lifecycle only.
    template <typename T>
    auto BindInterfacesTo() {
        static_assert(detail::HasInterfaceList<T>::value,
                      "BindInterfacesTo<T>(): T must declare `using Interfaces = di::Interfaces<...>;`");
        return BindInterfaceList<T, false>(static_cast<typename T::Interfaces*>(nullptr));
    }
    // Under those interfaces and T itself.
    template <typename T>
    auto BindInterfacesAndSelfTo() {
        static_assert(detail::HasInterfaceList<T>::value,
                      "BindInterfacesAndSelfTo<T>(): T must declare `using Interfaces = di::Interfaces<...>;`");
        return BindInterfaceList<T, true>(static_cast<typename T::Interfaces*>(nullptr));
    }
    template <typename Contract>
    DecoratorBinder<Contract> Decorate() {
        auto binding = NewStatement(detail::TypeList<Contract>());
        binding->decorated = &typeid(Contract);
        return DecoratorBinder<Contract>(*this, std::move(binding));
    }
    // Defined in Factory.h and MemoryPool.h (include them to use these).
    template <typename TFactory>
    auto BindFactory();
    template <typename TPool>
    auto BindMemoryPool();

    // --- Installers and injection ----------------------------------------------------------

    // Builds TInstaller (by its recipe, with `arguments` as extra arguments, seeing the bindings
    // limited to it; or else from the arguments directly) and runs its InstallBindings() now.
    template <typename TInstaller, typename... Args>
    void Install(Args&&... arguments) {
        std::shared_ptr<TInstaller> installer;
        if constexpr (HasInjectionRecipe<TInstaller>) {
            InjectArguments extra;
            (extra.AddAny(std::forward<Args>(arguments)), ...);
            InjectContext context(*this, std::type_index(typeid(TInstaller)), std::move(extra));
            installer = Construct<TInstaller>(context);
        } else {
            installer = std::make_shared<TInstaller>(std::forward<Args>(arguments)...);
        }
        Install(*installer);
    }
    void Install(IInstaller& installer);

    // Injects an object made elsewhere, now.
    void Inject(IInjectable& object, InjectArguments arguments = {});
    // Injects it when the container is built (at once when it already is).
    void QueueForInject(std::shared_ptr<IInjectable> object);

    // Builds a T that is not bound, with this container's dependencies and extra arguments.
    // The product is the caller's.
    template <typename T, typename... Args>
    std::shared_ptr<T> Instantiate(Args&&... arguments) {
        InjectArguments extra;
        (extra.AddAny(std::forward<Args>(arguments)), ...);
        InjectContext context(*this, std::type_index(typeid(T)), std::move(extra));
        return Construct<T>(context);
    }

    // --- Build and lifecycle ---------------------------------------------------------------

    void ResolveRoots();
    void Initialize();
    void Dispose();
    bool IsBuilt() const { return state_ >= State::Built; }
    bool IsInitialized() const { return state_ >= State::Initialized; }
    bool IsDisposed() const { return state_ == State::Disposed; }

    // --- Resolution ------------------------------------------------------------------------

    template <typename T>
    std::shared_ptr<T> Resolve() {
        return std::static_pointer_cast<T>(ResolveErased(Request{typeid(T), {}, std::nullopt}, false));
    }
    template <typename T>
    std::shared_ptr<T> ResolveId(std::string_view id) {
        return std::static_pointer_cast<T>(ResolveErased(Request{typeid(T), id, std::nullopt}, false));
    }
    template <typename T>
    std::shared_ptr<T> TryResolve() {
        return std::static_pointer_cast<T>(ResolveErased(Request{typeid(T), {}, std::nullopt}, true));
    }
    template <typename T>
    std::shared_ptr<T> TryResolveId(std::string_view id) {
        return std::static_pointer_cast<T>(ResolveErased(Request{typeid(T), id, std::nullopt}, true));
    }
    template <typename T>
    std::vector<std::shared_ptr<T>> ResolveAll(std::string_view id = {}) {
        std::vector<std::shared_ptr<T>> result;
        for (auto& object : ResolveAllErased(Request{typeid(T), id, std::nullopt}))
            result.push_back(std::static_pointer_cast<T>(object));
        return result;
    }
    // Whether T is bound under `id` here or in a parent, whatever the consumer.
    template <typename T>
    bool HasBinding(std::string_view id = {}) {
        return HasBinding(std::type_index(typeid(T)), id);
    }

private:
    friend class BindingBuilder;
    friend class InjectContext;
    template <typename...>
    friend class ConcreteBinder;

    enum class State { Installing, Building, Built, Initializing, Initialized, Disposed };

    struct Request {
        std::type_index type;
        std::string_view id;
        std::optional<std::type_index> consumer;
    };
    struct Match {
        DiContainer* owner;
        std::shared_ptr<detail::Binding> binding;
        detail::Contract contract;
    };
    struct Owned {
        const void* object;
        detail::Roles roles;
        size_t bindingOrder;
    };

    explicit DiContainer(DiContainer* parent);

    template <typename T, bool Self, typename... Is>
    auto BindInterfaceList(Interfaces<Is...>*) {
        if constexpr (Self) {
            auto binder = Bind<Is..., T>();
            binder.template To<T>();
            return binder;
        } else if constexpr (sizeof...(Is) == 0) {
            auto binding = NewStatement({});
            binding->lifecycleOnly = true;
            ConcreteBinder<T> binder(*this, binding);
            binder.template To<T>();
            return binder;
        } else {
            auto binder = Bind<Is...>();
            binder.template To<T>();
            return binder;
        }
    }

    std::shared_ptr<detail::Binding> NewStatement(std::span<const std::type_index> contracts);
    void MarkRebind();
    void Flush();
    void Seal(const std::shared_ptr<detail::Binding>& binding);
    void RemoveOwn(std::type_index type, const std::string& id);
    bool HasBinding(std::type_index type, std::string_view id);
    void CheckUsable() const;
    void CheckInstalling(const char* what) const;

    std::shared_ptr<void> ResolveErased(const Request& request, bool optional);
    std::vector<std::shared_ptr<void>> ResolveAllErased(const Request& request);
    // This container's matches; with `preferLimited`, bindings limited to the consumer hide the rest.
    void CollectOwn(const Request& request, bool preferLimited, std::vector<Match>& matches);
    std::shared_ptr<void> Materialize(const Match& match, std::type_index type);
    std::shared_ptr<void> Instance(detail::Binding& binding);
    std::shared_ptr<void> Build(detail::Binding& binding, InjectArguments arguments);
    std::shared_ptr<void> Decorated(detail::Binding& decorator, const std::shared_ptr<void>& inner);
    void Adopt(const std::shared_ptr<void>& object, const detail::Binding& binding);
    void LinkChild(DiContainer& child);
    void UnlinkChild(DiContainer& child);
    void InitializeOwn();
    void StartTicking();
    void RunTicks(bool late);

    // Not owning: whoever made the parent keeps it, and a parent disposes its live children before
    // it goes, so a child never reaches a parent that is gone (see CheckUsable).
    DiContainer* parent_ = nullptr;
    // The live children, oldest first, linked through their own sibling pointers so that a child
    // joins and leaves its parent in constant time whatever the number of its siblings. A child
    // leaves the list when it is destroyed or when the parent disposes it.
    DiContainer* firstChild_ = nullptr;
    DiContainer* lastChild_ = nullptr;
    DiContainer* previousSibling_ = nullptr;
    DiContainer* nextSibling_ = nullptr;
    bool linked_ = false;
    State state_ = State::Installing;
    bool initializeRequested_ = false;

    std::vector<std::shared_ptr<detail::Binding>> pending_;     // statements still being written
    std::vector<std::shared_ptr<detail::Binding>> statements_;  // sealed, in binding order
    detail::ContractIndex byContract_;
    // Decorator statements by the contract they wrap; made with the first (few containers have any).
    std::unique_ptr<std::unordered_map<std::type_index, std::vector<std::shared_ptr<detail::Binding>>>> decorators_;
    detail::SmallMap<std::type_index, std::shared_ptr<void>> singles_;
    detail::SmallMap<std::type_index, const detail::Binding*> singleStatements_;
    uint32_t nextOrder_ = 0;

    std::vector<std::shared_ptr<IInjectable>> injectQueue_;

    std::vector<Owned> owned_;  // creation order
    detail::SmallMap<const void*, bool> ownedObjects_;
    std::vector<size_t> toInitialize_;
    std::vector<std::shared_ptr<ITickable>> tickables_;
    std::vector<std::shared_ptr<ILateTickable>> lateTickables_;
    DisposablePtr tickHook_, lateTickHook_;
};

template <typename... Contracts>
BindingBuilder& ConcreteBinder<Contracts...>::FromSubContainerResolve(std::function<void(DiContainer&)> install)
    requires(sizeof...(Contracts) == 1)
{
    using T = std::tuple_element_t<0, std::tuple<Contracts...>>;
    auto& binding = SetSource<T>(detail::Source::SubContainer);
    binding.roles = nullptr;
    binding.startsWithContainer = false;
    binding.provider = [install = std::move(install)](InjectContext& context) {
        auto child = context.Container().CreateSubContainer();
        std::shared_ptr<T> product;
        try {
            install(*child);
            child->ResolveRoots();
            child->Initialize();
            product = child->template Resolve<T>();
        } catch (...) {
            child->Dispose();
            throw;
        }
        // The product keeps its container alive, so that its dependencies outlive it.
        struct Hold {
            std::shared_ptr<DiContainer> container;
            std::shared_ptr<T> product;
        };
        auto hold = std::make_shared<Hold>(Hold{std::move(child), product});
        return std::static_pointer_cast<void>(std::shared_ptr<T>(hold, product.get()));
    };
    return *this;
}

}  // namespace korvan::di
