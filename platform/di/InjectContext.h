#pragma once
// What an object being built sees of the container: its dependencies, looked up for it as the
// consumer, and the extra arguments given for this one construction.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace korvan::di {

class DiContainer;

// Extra arguments of one construction (an installer's record, a decorator's serial disposable, a
// factory's argument). A dependency takes the first unused argument of exactly its type before the
// container is asked, so two arguments of one type fill two such dependencies in order.
class InjectArguments {
public:
    template <typename T>
    void Add(std::shared_ptr<T> value) {
        Add(std::type_index(typeid(T)), std::static_pointer_cast<void>(std::move(value)));
    }
    // A value argument is held as a shared copy and injected as std::shared_ptr<T>.
    template <typename T>
    void AddValue(T value) {
        Add<T>(std::make_shared<T>(std::move(value)));
    }
    // Adds `value` as shared_ptr<T> when it is one, else as a value; a C string is a std::string.
    template <typename T>
    void AddAny(T&& value) {
        using V = std::decay_t<T>;
        if constexpr (std::is_same_v<V, const char*> || std::is_same_v<V, char*>)
            AddValue<std::string>(std::string(value));
        else if constexpr (IsSharedPtr<V>::value)
            Add<typename V::element_type>(std::forward<T>(value));
        else
            AddValue<V>(std::forward<T>(value));
    }
    void Add(std::type_index type, std::shared_ptr<void> value);
    void Append(const InjectArguments& other);
    bool Empty() const { return arguments_.empty(); }

private:
    template <typename T>
    struct IsSharedPtr : std::false_type {};
    template <typename T>
    struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

    friend class InjectContext;
    struct Argument {
        std::type_index type;
        std::shared_ptr<void> value;
    };
    std::vector<Argument> arguments_;
};

// Passed to the recipe that builds one object. Lives only during that construction; main thread.
class InjectContext {
public:
    // `objectType` is the consumer being built (none for a lookup on the container's behalf).
    InjectContext(DiContainer& container, std::optional<std::type_index> objectType,
                  InjectArguments arguments = {});

    // The container whose bindings this construction sees (the one holding the binding).
    DiContainer& Container() const { return *container_; }
    std::shared_ptr<DiContainer> ContainerPtr() const;
    std::optional<std::type_index> ObjectType() const { return objectType_; }

    // Extra arguments first, then the container; fails with DiException when missing or ambiguous.
    // Resolving DiContainer itself gives Container().
    template <typename T>
    std::shared_ptr<T> Resolve() {
        if constexpr (std::is_same_v<T, DiContainer>)
            return ContainerPtr();
        else
            return std::static_pointer_cast<T>(ResolveErased(typeid(T), {}, false));
    }
    // By id; ids come only from the container, never from extra arguments.
    template <typename T>
    std::shared_ptr<T> ResolveId(std::string_view id) {
        return std::static_pointer_cast<T>(ResolveErased(typeid(T), id, false));
    }
    // As Resolve, with nullptr when nothing is bound (still fails when ambiguous).
    template <typename T>
    std::shared_ptr<T> TryResolve() {
        return std::static_pointer_cast<T>(ResolveErased(typeid(T), {}, true));
    }
    template <typename T>
    std::shared_ptr<T> TryResolveId(std::string_view id) {
        return std::static_pointer_cast<T>(ResolveErased(typeid(T), id, true));
    }
    // Every binding, in the order of DiContainer::ResolveAll.
    template <typename T>
    std::vector<std::shared_ptr<T>> ResolveAll(std::string_view id = {}) {
        std::vector<std::shared_ptr<T>> result;
        for (auto& object : ResolveAllErased(typeid(T), id))
            result.push_back(std::static_pointer_cast<T>(object));
        return result;
    }

private:
    std::shared_ptr<void> ResolveErased(std::type_index type, std::string_view id, bool optional);
    std::vector<std::shared_ptr<void>> ResolveAllErased(std::type_index type, std::string_view id);

    DiContainer* container_;
    std::optional<std::type_index> objectType_;
    InjectArguments arguments_;
    std::vector<bool> used_;
};

// An object made outside the container (an engine component, a template's part) that takes its
// dependencies when the container injects it: DiContainer::Inject or QueueForInject.
class IInjectable {
public:
    virtual ~IInjectable() = default;
    virtual void Construct(InjectContext& context) = 0;
};

}  // namespace korvan::di
