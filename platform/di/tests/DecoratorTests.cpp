// Decorators: declaration order, reach across container levels, lifetimes and arguments.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/di/DiContainer.h"
#include "platform/di/tests/TestTypes.h"

using namespace korvan;
using namespace korvan::di;
using namespace korvan::di::testing;
using ::testing::ElementsAre;

namespace {

// Wraps the service it decorates and adds its tag around its name.
template <char Tag>
class Wrap : public IService {
public:
    using Inject = di::Inject<IService>;
    explicit Wrap(std::shared_ptr<IService> inner) : inner_(std::move(inner)) { ++made; }
    std::string Name() const override { return std::string(1, Tag) + "(" + inner_->Name() + ")"; }
    // A static of a class template exists once per Tag, so wrappers made with other letters don't
    // disturb the count.
    static inline int made = 0;

private:
    std::shared_ptr<IService> inner_;
};

// A decorator with an extra argument of its own.
class Suffix : public IService {
public:
    using Inject = di::Inject<IService, std::string>;
    // The decorated object fills the IService dependency, and the string comes from the
    // decorator's own WithArguments.
    Suffix(std::shared_ptr<IService> inner, std::shared_ptr<std::string> suffix)
        : inner_(std::move(inner)), suffix_(*suffix) {}
    std::string Name() const override { return inner_->Name() + suffix_; }

private:
    std::shared_ptr<IService> inner_;
    std::string suffix_;
};

}  // namespace

TEST(Decorators, StackInDeclarationOrderTheFirstWrappingTheRealObject) {
    auto container = DiContainer::Create();
    container->Bind<IService>().To<NamedService>().AsSingle().WithArguments(std::string("real"));
    container->Decorate<IService>().With<Wrap<'a'>>();
    container->Decorate<IService>().With<Wrap<'b'>>();
    // Each Name() asks its inner object first, so the text grows outwards: "real", then "a(real)",
    // then "b(a(real))".
    EXPECT_EQ(container->Resolve<IService>()->Name(), "b(a(real))");
}

TEST(Decorators, AChildsDecoratorsWrapTheParentsObjectForTheChildOnly) {
    auto parent = DiContainer::Create();
    auto child = parent->CreateSubContainer();
    auto grandchild = child->CreateSubContainer();
    parent->Bind<IService>().To<NamedService>().AsSingle().WithArguments(std::string("real"));
    parent->Decorate<IService>().With<Wrap<'p'>>();
    child->Decorate<IService>().With<Wrap<'c'>>();

    EXPECT_EQ(parent->Resolve<IService>()->Name(), "p(real)");
    EXPECT_EQ(child->Resolve<IService>()->Name(), "c(p(real))");
    // The grandchild declares nothing itself. Its lookup passes through the child, so it picks up
    // the child's wrapper as well as the parent's.
    EXPECT_EQ(grandchild->Resolve<IService>()->Name(), "c(p(real))");
}

TEST(Decorators, EveryBindingOfTheContractIsDecoratedInResolveAll) {
    auto container = DiContainer::Create();
    container->Bind<IService>().To<NamedService>().WithArguments(std::string("x"));
    container->Bind<IService>().To<NamedService>().WithArguments(std::string("y"));
    // One decorator declaration covers both bindings, and its "!" is given to each wrapper built.
    // The "x" and "y" arguments stay with their own services.
    container->Decorate<IService>().With<Suffix>().WithArguments(std::string("!"));
    std::vector<std::string> names;
    for (auto& service : container->ResolveAll<IService>()) names.push_back(service->Name());
    EXPECT_THAT(names, ElementsAre("x!", "y!"));
}

TEST(Decorators, ACachedDecoratorWrapsEachObjectOnceAndCanBeEager) {
    // The counter is static and outlives a single run of the test, so repeating the test in one
    // process would otherwise start above zero.
    Wrap<'k'>::made = 0;
    auto container = DiContainer::Create();
    container->Bind<IService>().To<NamedService>().AsSingle();
    container->Decorate<IService>().With<Wrap<'k'>>().AsCached().NonLazy();
    container->ResolveRoots();
    // Nothing has called Resolve yet, so this one wrapper can only come from NonLazy through
    // ResolveRoots.
    EXPECT_EQ(Wrap<'k'>::made, 1);
    // Compares pointers, not names: both calls must return the same wrapper, and the unchanged
    // count below shows that no spare one was built and dropped.
    EXPECT_EQ(container->Resolve<IService>(), container->Resolve<IService>());
    EXPECT_EQ(Wrap<'k'>::made, 1);
}
