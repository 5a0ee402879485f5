// Bindings and lookups: lifetimes, ids, parents, conditions, IfNotBound, Rebind and the errors.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/di/DiContainer.h"
#include "platform/di/tests/TestTypes.h"

using namespace korvan;
using namespace korvan::di;
using namespace korvan::di::testing;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Numbers objects as they are made, so two of them can be told apart even if the second were to
// reuse the memory of a freed first one.
class Counter {
public:
    Counter() : id_(++made_) {}
    int Id() const { return id_; }
    // Shared by all tests in the process and not reset, so tests compare ids with each other and
    // not with fixed numbers.
    static inline int made_ = 0;

private:
    int id_;
};

// Depends on IService, so it shows which binding its consumer sees.
class Consumer {
public:
    using Inject = di::Inject<IService>;
    explicit Consumer(std::shared_ptr<IService> service) : service(std::move(service)) {}
    std::shared_ptr<IService> service;
};

// Has the same dependency as Consumer and differs in type alone, which is what a condition on the
// consumer has to tell apart.
class OtherConsumer {
public:
    using Inject = di::Inject<IService>;
    explicit OtherConsumer(std::shared_ptr<IService> service) : service(std::move(service)) {}
    std::shared_ptr<IService> service;
};

// Declared ahead because the two structs name each other. A std::shared_ptr parameter accepts a
// type that is still incomplete.
struct CycleB;
struct CycleA {
    using Inject = di::Inject<CycleB>;
    explicit CycleA(std::shared_ptr<CycleB>) {}
};
struct CycleB {
    using Inject = di::Inject<CycleA>;
    explicit CycleB(std::shared_ptr<CycleA>) {}
};

// Covers four kinds of entry in an Inject list. The entries match the constructor's parameters by
// position: a string by its id, an optional that may be null, all services as a vector, and the
// container itself.
struct Needs {
    using Inject = di::Inject<di::Id<std::string, "download">, di::Optional<Counter>, di::All<IService>, DiContainer>;
    Needs(std::shared_ptr<std::string> text, std::shared_ptr<Counter> counter,
          std::vector<std::shared_ptr<IService>> services, std::shared_ptr<DiContainer> container)
        : text(*text), counter(std::move(counter)), serviceCount(services.size()), container(std::move(container)) {}
    std::string text;
    std::shared_ptr<Counter> counter;
    size_t serviceCount;
    std::shared_ptr<DiContainer> container;
};
// Copies the names in the order received, so a test can compare which services were injected and
// in what sequence.
struct Serializer {
    using Inject = di::Inject<di::All<IService>>;
    explicit Serializer(std::vector<std::shared_ptr<IService>> converters) {
        for (auto& c : converters) names.push_back(c->Name());
    }
    std::vector<std::string> names;
};
// Returns the text of a DiException. If nothing is thrown, "no error" makes the later substring
// check fail with a readable message; exceptions of other types pass through to the test.
std::string Message(const std::function<void()>& action) {
    try {
        action();
    } catch (const DiException& error) {
        return error.what();
    }
    return "no error";
}

}  // namespace

// Three lifetimes are set against each other for overlapping types. AsSingle shares by concrete
// class within the container, AsCached by statement, and AsTransient not at all.
TEST(Lifetimes, SingleIsOnePerContainerCachedOnePerBindingTransientOnePerRequest) {
    auto container = DiContainer::Create();
    container->Bind<IService>().To<NamedService>().AsSingle();
    container->Bind<IOther>().To<NamedService>().AsSingle();
    container->Bind<NamedService>().AsCached();
    container->Bind<Counter>().AsTransient();

    // The two results are pointers to different bases of NamedService, whose addresses may differ,
    // so the test casts both to the concrete class before comparing them.
    auto service = container->Resolve<IService>();
    auto other = container->Resolve<IOther>();
    // Both AsSingle statements build NamedService: one object for the container.
    EXPECT_EQ(dynamic_cast<NamedService*>(service.get()), dynamic_cast<NamedService*>(other.get()));
    EXPECT_EQ(service, container->Resolve<IService>());
    // The cached statement keeps its own object.
    auto cached = container->Resolve<NamedService>();
    EXPECT_NE(cached.get(), dynamic_cast<NamedService*>(service.get()));
    EXPECT_EQ(cached, container->Resolve<NamedService>());
    EXPECT_NE(container->Resolve<Counter>()->Id(), container->Resolve<Counter>()->Id());
}

// One shared object cannot take both "a" and "b". The conflict is reported by the build, not by
// the second Bind, even though both statements are lazy.
TEST(Lifetimes, SharedSinglesWithTheirOwnArgumentsAreRefused) {
    auto container = DiContainer::Create();
    container->Bind<IService>().To<NamedService>().AsSingle().WithArguments(std::string("a"));
    container->Bind<IOther>().To<NamedService>().AsSingle().WithArguments(std::string("b"));
    EXPECT_THROW(container->ResolveRoots(), DiException);
}

// The sharing of AsSingle ends at the container: the same class bound in parent and child gives
// two objects.
TEST(Lifetimes, SingleInAChildIsNotTheParentsSingle) {
    auto parent = DiContainer::Create();
    auto child = parent->CreateSubContainer();
    parent->Bind<IService>().To<NamedService>().AsSingle();
    child->Bind<IOther>().To<NamedService>().AsSingle();
    EXPECT_NE(dynamic_cast<NamedService*>(parent->Resolve<IService>().get()),
              dynamic_cast<NamedService*>(child->Resolve<IOther>().get()));
}

// The getter resolves IService and derives its value from it, so "given" becomes "given!". The
// method is bound as cached, so two lookups of Counter lead to one call.
TEST(Sources, InstanceMethodAndResolveGetter) {
    auto container = DiContainer::Create();
    auto instance = std::make_shared<NamedService>(std::make_shared<std::string>("given"));
    int calls = 0;
    container->Bind<IService>().FromInstance(instance);
    container->Bind<std::string>().FromResolveGetter<IService>([](IService& s) { return s.Name() + "!"; });
    container->Bind<Counter>().FromMethod([&](InjectContext&) {
        ++calls;
        return std::make_shared<Counter>();
    }).AsCached();

    EXPECT_EQ(container->Resolve<IService>(), instance);
    EXPECT_EQ(*container->Resolve<std::string>(), "given!");
    EXPECT_EQ(container->Resolve<Counter>(), container->Resolve<Counter>());
    EXPECT_EQ(calls, 1);
}

// The second statement covers the interfaces without the class itself, so asking for NamedService
// with the id "built" finds nothing. Its id also keeps it out of the lookups without one, which
// would otherwise be ambiguous.
TEST(Sources, OneInstanceUnderItsInterfacesAndItself) {
    auto container = DiContainer::Create();
    auto settings = std::make_shared<NamedService>(std::make_shared<std::string>("heatmaps"));
    container->BindInterfacesAndSelfTo<NamedService>().FromInstance(settings);
    container->BindInterfacesTo<NamedService>().WithId("built").WithArguments("from a literal");
    EXPECT_EQ(container->Resolve<NamedService>(), settings);
    EXPECT_EQ(container->Resolve<IService>(), settings);
    EXPECT_EQ(container->Resolve<IOther>(), settings);
    EXPECT_EQ(container->ResolveId<IService>("built")->Name(), "from a literal");
    EXPECT_EQ(container->TryResolveId<NamedService>("built"), nullptr);
}

// A null instance counts as bound: HasBinding is true and ResolveId returns null without throwing,
// whereas a missing binding makes ResolveId throw.
TEST(Sources, AnInstanceBoundAsNullResolvesToNull) {
    auto container = DiContainer::Create();
    container->Bind<std::string>().WithId("platformType").FromInstance(nullptr);
    EXPECT_TRUE(container->HasBinding<std::string>("platformType"));
    EXPECT_EQ(container->ResolveId<std::string>("platformType"), nullptr);
}

// "plain" is present to show that an entry with an id does not take the string without one.
// Counter is left unbound, so the optional entry arrives as null, and two identical statements
// count as two services.
TEST(Sources, InjectListResolvesIdsOptionalsAllAndTheContainer) {
    auto container = DiContainer::Create();
    container->Bind<std::string>().FromInstance(std::string("plain"));
    container->Bind<std::string>().WithId("download").FromInstance(std::string("by id"));
    container->Bind<IService>().To<NamedService>();
    container->Bind<IService>().To<NamedService>();
    container->Bind<Needs>();

    auto needs = container->Resolve<Needs>();
    EXPECT_EQ(needs->text, "by id");
    EXPECT_EQ(needs->counter, nullptr);
    EXPECT_EQ(needs->serviceCount, 2u);
    EXPECT_EQ(needs->container, container);
}

// Neither direction falls back: a lookup without an id ignores the binding that has one, and a
// lookup with another id ignores it as well.
TEST(Ids, MustMatchExactly) {
    auto container = DiContainer::Create();
    container->Bind<std::string>().WithId("download").FromInstance(std::string("a"));
    EXPECT_EQ(*container->ResolveId<std::string>("download"), "a");
    EXPECT_EQ(container->TryResolve<std::string>(), nullptr);
    EXPECT_EQ(container->TryResolveId<std::string>("videoUrl"), nullptr);
}

// Binding Consumer succeeds although its dependency is missing; the error comes with the lookup,
// and its text adds the consumer that asked for the service.
TEST(Errors, MissingAndAmbiguousNameTypeIdAndConsumer) {
    auto container = DiContainer::Create();
    container->Bind<Consumer>();
    EXPECT_THAT(Message([&] { container->ResolveId<IService>("download"); }),
                HasSubstr("'korvan::di::testing::IService' with id \"download\""));
    EXPECT_THAT(Message([&] { container->Resolve<Consumer>(); }),
                HasSubstr("'korvan::di::testing::IService' for '(anonymous namespace)::Consumer'"));

    // Bindings are still accepted here, because the failed lookups before did not build the
    // container. The two statements turn the missing service into an ambiguous one.
    container->Bind<IService>().To<NamedService>();
    container->Bind<IService>().To<NamedService>();
    EXPECT_THAT(Message([&] { container->Resolve<IService>(); }), HasSubstr("found 2 bindings"));
    // TryResolve answers null only for a missing binding; two are still an error.
    EXPECT_THROW(container->TryResolve<IService>(), DiException);
}

// Building CycleA needs CycleB, which needs CycleA again while the first is still under
// construction. The lookup has to detect this and throw, as it would otherwise recurse without
// end.
TEST(Errors, ACircularDependencyIsReported) {
    auto container = DiContainer::Create();
    container->Bind<CycleA>().AsSingle();
    container->Bind<CycleB>().AsTransient();
    EXPECT_THAT(Message([&] { container->Resolve<CycleA>(); }), HasSubstr("Circular dependency"));
}

// An incomplete statement is accepted by Bind and reported by the build. The disposed container
// was never built, which shows that the "disposed" check does not depend on a build.
TEST(Errors, AStatementWithoutSourceAndABuiltContainerRefuseBindings) {
    auto container = DiContainer::Create();
    container->Bind<IService>();  // abstract, and no To<T>()
    EXPECT_THAT(Message([&] { container->ResolveRoots(); }), HasSubstr("has no source"));

    auto built = DiContainer::Create();
    built->ResolveRoots();
    EXPECT_THROW(built->Bind<Counter>(), DiException);

    auto disposed = DiContainer::Create();
    disposed->Bind<Counter>();
    disposed->Dispose();
    EXPECT_THAT(Message([&] { disposed->Resolve<Counter>(); }), HasSubstr("disposed"));
}

// The leaf has no bindings of its own, so one lookup climbs one level and the other two. The
// search goes outwards only: the root does not see the string bound in the middle container.
TEST(Parents, ALookupNotFoundFallsBackThroughEveryParent) {
    auto root = DiContainer::Create();
    auto middle = root->CreateSubContainer();
    auto leaf = middle->CreateSubContainer();
    root->Bind<IService>().To<NamedService>().AsSingle().WithArguments(std::string("root"));
    middle->Bind<std::string>().FromInstance(std::string("middle"));

    EXPECT_EQ(leaf->Resolve<IService>()->Name(), "root");
    EXPECT_EQ(*leaf->Resolve<std::string>(), "middle");
    EXPECT_EQ(root->TryResolve<std::string>(), nullptr);
}

// Consumer is found in the parent, so its IService is looked up from the parent too and the
// child's "child" is ignored. A parent's objects therefore do not depend on which child asked
// first.
TEST(Parents, ABindingIsBuiltFromTheContainerHoldingIt) {
    auto parent = DiContainer::Create();
    auto child = parent->CreateSubContainer();
    parent->Bind<IService>().To<NamedService>().WithArguments(std::string("parent"));
    parent->Bind<Consumer>();
    child->Bind<IService>().To<NamedService>().WithArguments(std::string("child"));
    EXPECT_EQ(child->Resolve<Consumer>()->service->Name(), "parent");
}

TEST(ResolveAll, OwnBindingsInOrderThenEachParentOutwards) {
    auto root = DiContainer::Create();
    auto middle = root->CreateSubContainer();
    auto leaf = middle->CreateSubContainer();
    // Uses raw pointers, as the shared pointers above keep the containers alive. The names carry
    // the container's initial and a number, so the expected list shows both orders at once.
    for (auto [container, names] : {std::pair{root.get(), std::vector<std::string>{"r1", "r2"}},
                                    std::pair{middle.get(), std::vector<std::string>{"m1"}},
                                    std::pair{leaf.get(), std::vector<std::string>{"l1", "l2"}}})
        for (auto& name : names) container->Bind<IService>().To<NamedService>().WithArguments(name);

    std::vector<std::string> names;
    for (auto& service : leaf->ResolveAll<IService>()) names.push_back(service->Name());
    EXPECT_THAT(names, ElementsAre("l1", "l2", "m1", "r1", "r2"));
    // Finding nothing gives an empty list, where Resolve would throw.
    EXPECT_TRUE(root->CreateSubContainer()->ResolveAll<IOther>().empty());
}

// The same steps run with 3 and with 100 statements, so lookup order, ids and Rebind have to
// behave alike at both sizes.
TEST(ResolveAll, AContainerOfFewOrManyBindingsKeepsTheirOrderAndRebinds) {
    for (int count : {3, 100}) {
        SCOPED_TRACE(count);
        auto container = DiContainer::Create();
        std::vector<std::string> expected;
        for (int i = 0; i < count; ++i) {
            expected.push_back("s" + std::to_string(i));
            container->BindInterfacesTo<NamedService>().WithArguments(expected.back());
            container->Bind<std::string>().WithId(expected.back()).FromInstance(expected.back());
        }
        std::vector<std::string> names;
        for (auto& service : container->ResolveAll<IService>()) names.push_back(service->Name());
        EXPECT_EQ(names, expected);
        // "s2" is the last id when the count is 3, so it exists in both rounds.
        EXPECT_EQ(*container->ResolveId<std::string>("s2"), "s2");
        EXPECT_TRUE(container->HasBinding<IOther>());

        // Takes IService away from all the earlier statements, which is why Resolve finds one
        // binding afterwards. They keep IOther, so its count is still 3 or 100.
        container->Rebind<IService>().To<NamedService>().WithArguments(std::string("new"));
        // Dropped, because "new" already holds the contract; if it were kept, the next Resolve
        // would be ambiguous.
        container->Bind<IService>().To<NamedService>().IfNotBound();
        EXPECT_EQ(container->Resolve<IService>()->Name(), "new");
        EXPECT_EQ(container->ResolveAll<IOther>().size(), static_cast<size_t>(count));
    }
}

// Rebind takes IService from "old" while there are few statements, and 40 more follow. If the
// growth brought the taken contract back, Resolve would find two bindings and throw.
TEST(ResolveAll, ContractsTakenWhileAContainerIsSmallStayTakenOnceItGrows) {
    auto container = DiContainer::Create();
    container->BindInterfacesTo<NamedService>().WithArguments(std::string("old"));
    container->Rebind<IService>().To<NamedService>().WithArguments(std::string("new"));
    for (int i = 0; i < 40; ++i)
        container->Bind<std::string>().WithId("s" + std::to_string(i)).FromInstance(std::to_string(i));

    EXPECT_EQ(container->Resolve<IService>()->Name(), "new");
    EXPECT_EQ(container->ResolveAll<IOther>().size(), 1u);
    EXPECT_EQ(*container->ResolveId<std::string>("s39"), "39");
}

// "fallback" gives way to a binding in the parent and "second" to one in the same container.
// Counter is bound in neither, so its statement stays.
TEST(IfNotBound, SkipsAContractBoundHereOrInAParent) {
    auto parent = DiContainer::Create();
    auto child = parent->CreateSubContainer();
    parent->Bind<IService>().To<NamedService>().WithArguments(std::string("parent card"));
    child->Bind<IService>().To<NamedService>().WithArguments(std::string("fallback")).IfNotBound();
    child->Bind<std::string>().FromInstance(std::string("first"));
    child->Bind<std::string>().FromInstance(std::string("second")).IfNotBound();
    child->Bind<Counter>().IfNotBound();

    EXPECT_EQ(child->ResolveAll<IService>().size(), 1u);
    EXPECT_EQ(child->Resolve<IService>()->Name(), "parent card");
    EXPECT_EQ(*child->Resolve<std::string>(), "first");
    EXPECT_NE(child->Resolve<Counter>(), nullptr);
}

// The second statement offers two contracts and loses IService alone; IOther was free, so it still
// resolves.
TEST(IfNotBound, DropsOnlyTheContractsAlreadyBound) {
    auto container = DiContainer::Create();
    container->Bind<IService>().To<NamedService>().WithArguments(std::string("first"));
    container->BindInterfacesTo<NamedService>().WithArguments(std::string("second")).IfNotBound();
    EXPECT_EQ(container->Resolve<IService>()->Name(), "first");
    EXPECT_NE(container->TryResolve<IOther>(), nullptr);
}

// Rebind removes "old" from IService in the child and leaves the parent's binding in place, so
// ResolveAll still reaches it while Resolve stops at the child's "new".
TEST(Rebind, ReplacesThisContainersBindingsOfTheContractOnly) {
    auto parent = DiContainer::Create();
    auto child = parent->CreateSubContainer();
    parent->Bind<IService>().To<NamedService>().WithArguments(std::string("parent"));
    child->BindInterfacesTo<NamedService>().WithArguments(std::string("old"));
    child->Rebind<IService>().To<NamedService>().WithArguments(std::string("new"));

    EXPECT_EQ(child->Resolve<IService>()->Name(), "new");
    EXPECT_EQ(child->ResolveAll<IService>().size(), 2u);  // the new one, then the parent's
    // The old statement keeps its other contract.
    EXPECT_NE(child->TryResolve<IOther>(), nullptr);
}

// Consumer matches both statements, yet the limited one wins without an ambiguity error. A direct
// Resolve has no consumer, so it sees "general" alone, as OtherConsumer does.
TEST(WhenInjectedInto, SeenOnlyByItsConsumersAndPreferredThere) {
    auto container = DiContainer::Create();
    container->Bind<IService>().To<NamedService>().WithArguments(std::string("general"));
    container->Bind<IService>().To<NamedService>().WithArguments(std::string("special")).WhenInjectedInto<Consumer>();
    container->Bind<Consumer>();
    container->Bind<OtherConsumer>();

    EXPECT_EQ(container->Resolve<Consumer>()->service->Name(), "special");
    EXPECT_EQ(container->Resolve<OtherConsumer>()->service->Name(), "general");
    EXPECT_EQ(container->Resolve<IService>()->Name(), "general");
}

// With no general binding to fall back on, other consumers get the error for a missing binding,
// and TryResolve returns null.
TEST(WhenInjectedInto, ALimitedBindingAloneIsMissingForOthers) {
    auto container = DiContainer::Create();
    container->Bind<IService>().To<NamedService>().WhenInjectedInto<Consumer>();
    container->Bind<Consumer>();
    container->Bind<OtherConsumer>();
    EXPECT_NE(container->Resolve<Consumer>()->service, nullptr);
    EXPECT_THROW(container->Resolve<OtherConsumer>(), DiException);
    EXPECT_EQ(container->TryResolve<IService>(), nullptr);
}

// Serializer is built inside the private child, so its list holds the child's own "inner" first
// and then the parent's "outer". Built from the outer container, it would have received "outer"
// alone.
TEST(SubContainerResolve, ResolvesFromAPrivateChildThatSeesTheParent) {
    auto container = DiContainer::Create();
    container->Bind<IService>().To<NamedService>().WithArguments(std::string("outer"));
    container->Bind<Serializer>()
        .FromSubContainerResolve([](DiContainer& sub) {
            sub.Bind<IService>().To<NamedService>().WithArguments(std::string("inner"));
            sub.Bind<Serializer>().AsSingle();
        })
        .AsSingle();

    EXPECT_THAT(container->Resolve<Serializer>()->names, ElementsAre("inner", "outer"));
    // The private child's bindings stay private.
    EXPECT_EQ(container->ResolveAll<IService>().size(), 1u);
}
