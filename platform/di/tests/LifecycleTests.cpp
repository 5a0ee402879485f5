// Eager creation, initialisation, ticking and disposal of what a container owns.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/di/DiContainer.h"
#include "platform/di/tests/TestTypes.h"
#include "platform/engine/Log.h"
#include "platform/rx/ManualFrameScheduler.h"

using namespace korvan;
using namespace korvan::di;
using namespace korvan::di::testing;
using ::testing::ElementsAre;

namespace {

// One of many distinct types, journalling its disposal.
template <int N>
class Numbered : public IDisposable {
public:
    using Inject = di::Inject<Journal>;
    explicit Numbered(std::shared_ptr<Journal> journal) : journal_(std::move(journal)) {}
    // Writes the type's number, so the journal shows both the order of disposal and any object
    // disposed twice.
    void Dispose() override { journal_->Write("dispose " + std::to_string(N)); }

private:
    std::shared_ptr<Journal> journal_;
};

// Binds Numbered<0..N-1> each under two AsSingle statements, which share one object.
template <int... N>
void BindNumberedTwice(DiContainer& container, std::integer_sequence<int, N...>) {
    ((container.Bind<Numbered<N>>().AsSingle().NonLazy(), container.Bind<Numbered<N>>().AsSingle()), ...);
}
template <int... N>
bool EachNumberedIsOneObject(DiContainer& container, std::integer_sequence<int, N...>) {
    // Runs one lambda per type and joins the results with &&, stopping at the first failure. Both
    // statements must be found, and both must yield the same pointer.
    return ([&] {
        auto both = container.ResolveAll<Numbered<N>>();
        return both.size() == 2 && both[0] == both[1];
    }() && ...);
}

// The Interfaces list is empty, yet the container is expected to create and tick the object, which
// it must therefore recognise by its ITickable and ILateTickable bases.
class Ticker : public ITickable, public ILateTickable {
public:
    using Interfaces = di::Interfaces<>;
    using Inject = di::Inject<Journal>;
    explicit Ticker(std::shared_ptr<Journal> journal) : journal_(std::move(journal)) {}
    void Tick() override { journal_->Write("tick"); }
    void LateTick() override { journal_->Write("late tick"); }

private:
    std::shared_ptr<Journal> journal_;
};

// Fails its disposal, to show that the others still run.
class FailingDisposal : public IDisposable {
public:
    void Dispose() override { throw std::runtime_error("dispose failed"); }
};

// Tracked services write to a Journal, so containers that create them need this binding first.
// Sub-containers find it through their parent.
std::shared_ptr<DiContainer> WithJournal(std::shared_ptr<Journal> journal) {
    auto container = DiContainer::Create();
    container->Bind<Journal>().FromInstance(journal);
    return container;
}

}  // namespace

// The names are bound as "b" then "a", so binding order cannot be mistaken for alphabetical order.
// The cached Tracked stays lazy, and its "new lazy" line is absent after the build.
TEST(Eager, NonLazyBindingsAreCreatedAtBuildInBindingOrder) {
    auto journal = std::make_shared<Journal>();
    auto container = WithJournal(journal);
    container->Bind<IOther>().To<NamedService>().AsSingle();  // lazy, never asked for
    BindTracked(*container, "b");
    BindTracked(*container, "a");
    container->Bind<IService>().To<Tracked>().AsCached().WithArguments(std::string("lazy"));
    EXPECT_TRUE(journal->lines.empty());

    container->ResolveRoots();
    EXPECT_THAT(journal->lines, ElementsAre("new b", "new a"));
}

// The build creates "first" and "third", the explicit Resolve creates the transient, and
// Initialize then creates the lazy "second". Initialisation follows the bindings and not creation,
// so "second" is still initialised between the other two. The repeated Initialize adds no lines.
TEST(Initialize, OncePerOwnedObjectInBindingOrderAfterTheBuild) {
    auto journal = std::make_shared<Journal>();
    auto container = WithJournal(journal);
    BindTracked(*container, "first");
    // Lazy and initialisable: the container creates it before initialising, in its binding's place.
    container->Bind<IService>().To<Tracked>().AsCached().WithArguments(std::string("second"));
    BindTracked(*container, "third");
    // Transient products are their caller's: never initialised.
    container->Bind<Tracked>().AsTransient().WithArguments(std::string("transient"));

    container->ResolveRoots();
    container->Resolve<Tracked>();
    container->Initialize();
    container->Initialize();
    EXPECT_THAT(journal->lines, ElementsAre("new first", "new third", "new transient", "new second",
                                            "init first", "init second", "init third"));
}

// Both containers are built before either is initialised. The call on the scene has to go up
// first, so that scene services find project services ready to use.
TEST(Initialize, ParentsBeforeChildrenEvenWhenTheChildAsksFirst) {
    auto journal = std::make_shared<Journal>();
    auto project = WithJournal(journal);
    BindTracked(*project, "project");
    project->ResolveRoots();
    auto scene = project->CreateSubContainer();
    BindTracked(*scene, "scene");
    scene->ResolveRoots();

    scene->Initialize();
    EXPECT_THAT(journal->lines, ElementsAre("new project", "new scene", "init project", "init scene"));
    EXPECT_TRUE(scene->IsInitialized());
}

// Resolving the non-lazy IOther creates a private child in the middle of the outer build. Its
// services are created there, but "init inner" is held back until the outer container is
// initialised, and comes after "init outer".
TEST(Initialize, AChildBuiltDuringItsParentsBuildWaitsForTheParent) {
    auto journal = std::make_shared<Journal>();
    auto container = WithJournal(journal);
    BindTracked(*container, "outer");
    container->Bind<IOther>()
        .FromSubContainerResolve([](DiContainer& sub) {
            BindTracked(sub, "inner");
            sub.Bind<IOther>().To<NamedService>();
        })
        .AsSingle()
        .NonLazy();

    container->ResolveRoots();
    EXPECT_THAT(journal->lines, ElementsAre("new outer", "new inner"));
    container->Initialize();
    EXPECT_THAT(journal->lines, ElementsAre("new outer", "new inner", "init outer", "init inner"));
}

// The statement promises just an IService, so Initialize has no sign of an initialisable product
// and creates nothing, unlike a binding made with To<Tracked>(). Once Resolve creates the object,
// it is initialised before it is handed over.
TEST(Initialize, AnObjectCreatedAfterInitialisationIsInitialisedAtOnce) {
    auto journal = std::make_shared<Journal>();
    auto container = WithJournal(journal);
    container->Bind<IService>().FromMethod([journal] {
        // Casts to the contract so that the lambda returns a pointer to IService and the concrete
        // type stays hidden from the binding.
        return std::static_pointer_cast<IService>(
            std::make_shared<Tracked>(journal, std::make_shared<std::string>("made late")));
    }).AsCached();
    container->Initialize();
    EXPECT_TRUE(journal->lines.empty());
    container->Resolve<IService>();
    EXPECT_THAT(journal->lines, ElementsAre("new made late", "init made late"));
}

// The child "s1" goes first with both its stages. The project then disposes p2 and p1, and starts
// its late disposals after the ordinary ones are done, again newest first.
TEST(Dispose, ChildrenFirstThenReverseCreationOrderThenLateDisposals) {
    auto journal = std::make_shared<Journal>();
    auto project = WithJournal(journal);
    BindTracked(*project, "p1");
    BindTracked(*project, "p2");
    project->Initialize();
    auto scene = project->CreateSubContainer();
    BindTracked(*scene, "s1");
    scene->Initialize();
    journal->lines.clear();

    project->Dispose();
    EXPECT_THAT(journal->lines,
                ElementsAre("dispose s1", "late s1", "dispose p2", "dispose p1", "late p2", "late p1"));
    EXPECT_TRUE(scene->IsDisposed());
    // A repeated Dispose is harmless: the journal stays at the six lines of the first one.
    project->Dispose();
    EXPECT_EQ(journal->lines.size(), 6u);
}

// Resetting a pointer destroys that child, which leaves gaps at the start, middle and end of the
// parent's record of children. Of c0 to c4, c1 and c3 remain; c5 is added after the gaps and must
// still count as the newest.
TEST(Dispose, ChildrenThatWentEarlyLeaveTheRestDisposedNewestFirst) {
    auto journal = std::make_shared<Journal>();
    auto project = WithJournal(journal);
    project->Initialize();
    std::vector<std::shared_ptr<DiContainer>> children;
    for (int i = 0; i < 5; ++i) {
        children.push_back(project->CreateSubContainer());
        BindTracked(*children.back(), "c" + std::to_string(i));
        children.back()->Initialize();
    }
    // The first, a middle and the last child go before their parent.
    for (int i : {0, 2, 4}) children[i].reset();
    // The reset pointers stay in the vector as nulls, so this child gets index 5 and matches its
    // name.
    children.push_back(project->CreateSubContainer());
    BindTracked(*children.back(), "c5");
    children.back()->Initialize();
    journal->lines.clear();

    project->Dispose();
    EXPECT_THAT(journal->lines, ElementsAre("dispose c5", "late c5", "dispose c3", "late c3", "dispose c1", "late c1"));
    // A child that outlives the disposal of its parent in the test's hands must not keep a
    // dangling parent pointer.
    EXPECT_EQ(children[1]->Parent(), nullptr);
    EXPECT_EQ(children[5]->Parent(), nullptr);
}

namespace {
// Holds a container until it is disposed, as a product holds its private child.
class Holder : public IDisposable {
public:
    explicit Holder(std::shared_ptr<DiContainer> held) : held_(std::move(held)) {}
    // Dropping the last pointer destroys the held container here, in the middle of whatever
    // disposal is under way.
    void Dispose() override { held_.reset(); }

private:
    std::shared_ptr<DiContainer> held_;
};
}  // namespace

// The project disposes "holding" first, as the newest child. That destroys "held", a sibling still
// waiting for its turn, so the list of children changes during the walk. "first" must still be
// reached, and "held" must be disposed once.
TEST(Dispose, AChildWhoseDisposalDestroysASiblingStillLetsTheOthersBeDisposed) {
    auto journal = std::make_shared<Journal>();
    auto project = WithJournal(journal);
    project->Initialize();
    auto first = project->CreateSubContainer();
    BindTracked(*first, "first");
    first->Initialize();
    auto held = project->CreateSubContainer();
    BindTracked(*held, "held");
    held->Initialize();
    auto holding = project->CreateSubContainer();
    // Bound as owned, because a container does not dispose an instance bound with FromInstance and
    // the Holder would then never let go.
    holding->Bind<Holder>().FromOwnedInstance(std::make_shared<Holder>(held));
    holding->Initialize();
    // Leaves the Holder with the last pointer to the sibling.
    held.reset();
    journal->lines.clear();

    project->Dispose();
    EXPECT_THAT(journal->lines, ElementsAre("dispose held", "late held", "dispose first", "late first"));
    EXPECT_TRUE(holding->IsDisposed());
}

// "given" and the transient product belong to others and get no dispose line. FailingDisposal was
// created between "owned" and "single", so its exception falls between their disposals, and
// "owned" shows that the walk carried on.
TEST(Dispose, OnlyWhatTheContainerOwnsAndAFailureDoesNotStopTheRest) {
    auto journal = std::make_shared<Journal>();
    auto container = WithJournal(journal);
    auto given = std::make_shared<Tracked>(journal, std::make_shared<std::string>("given"));
    auto owned = std::make_shared<Tracked>(journal, std::make_shared<std::string>("owned"));
    container->Bind<Tracked>().WithId("given").FromInstance(given);
    container->Bind<Tracked>().WithId("owned").FromOwnedInstance(owned);
    container->Bind<Tracked>().AsTransient().WithArguments(std::string("transient"));
    container->Bind<FailingDisposal>().AsSingle().NonLazy();
    BindTracked(*container, "single");
    container->Initialize();
    // The two instances have ids, so a lookup without one finds the transient statement alone.
    auto transient = container->Resolve<Tracked>();
    journal->lines.clear();

    std::vector<std::string> logged;
    // The listener writes to a local vector, so it is removed as soon as the disposal has been
    // observed.
    auto listening = Log::OnMessage([&](const LogMessage& m) { logged.push_back(m.text); });
    container->Dispose();
    listening->Dispose();
    EXPECT_THAT(journal->lines, ElementsAre("dispose single", "dispose owned", "late single", "late owned"));
    EXPECT_THAT(logged, ElementsAre(::testing::HasSubstr("dispose failed")));
}

// Dispose is not called: leaving the block releases the last pointer, and the destructor has to do
// the work. If the private child owned its parent, the two would keep each other alive and the
// four disposal lines would be missing.
TEST(Dispose, ADestroyedContainerDisposesWhatItOwnsAndItsPrivateChildren) {
    auto journal = std::make_shared<Journal>();
    {
        auto container = WithJournal(journal);
        BindTracked(*container, "scoped");
        // The binding keeps its private child, which must not keep the parent in return.
        container->Bind<IOther>()
            .FromSubContainerResolve([](DiContainer& sub) {
                BindTracked(sub, "private");
                sub.Bind<IOther>().To<NamedService>();
            })
            .AsSingle()
            .NonLazy();
        container->Initialize();
    }
    EXPECT_THAT(journal->lines, ElementsAre("new scoped", "new private", "init scoped", "init private",
                                            "dispose private", "late private", "dispose scoped", "late scoped"));
}

// Each type is bound twice but must give one object and one dispose line. The sizes 3 and 40
// exercise the sharing with both a short and a long list of types.
TEST(Dispose, SharedSinglesOfFewOrManyTypesAreOneObjectDisposedOnce) {
    auto check = [](auto types, int count) {
        SCOPED_TRACE(count);
        auto container = DiContainer::Create();
        auto journal = std::make_shared<Journal>();
        container->Bind<Journal>().FromInstance(journal);
        BindNumberedTwice(*container, types);
        container->Initialize();
        EXPECT_TRUE(EachNumberedIsOneObject(*container, types));
        container->Dispose();
        std::vector<std::string> expected;
        // Objects are created in the order 0 to count - 1, so they are disposed in reverse; a
        // count of 3 expects "dispose 2", "dispose 1", "dispose 0".
        for (int i = count - 1; i >= 0; --i) expected.push_back("dispose " + std::to_string(i));
        EXPECT_EQ(journal->lines, expected);
    };
    // The count has to match the length of the sequence, as the expected lines are generated from
    // it.
    check(std::make_integer_sequence<int, 3>(), 3);
    check(std::make_integer_sequence<int, 40>(), 40);
}

TEST(Tick, EveryFrameAfterInitialisationUntilDisposed) {
    // Declared before the container, so it is destroyed after it.
    rx::ManualFrameScheduler frames;
    auto journal = std::make_shared<Journal>();
    auto container = WithJournal(journal);
    container->BindInterfacesTo<Ticker>().AsSingle();  // tickable: created with the container
    container->Bind<Ticker>().WithId("transient").AsTransient();
    container->ResolveRoots();
    // The ticker already exists after the build, but a frame before initialisation must not reach
    // it.
    frames.Step();
    EXPECT_TRUE(journal->lines.empty());

    container->Initialize();
    container->ResolveId<Ticker>("transient");  // not the container's: never ticked
    frames.Step();
    frames.Step();
    // Two frames give two pairs, with the late tick after the tick in the same frame. A ticked
    // transient would double the lines.
    EXPECT_THAT(journal->lines, ElementsAre("tick", "late tick", "tick", "late tick"));

    container->Dispose();
    frames.Step();
    EXPECT_EQ(journal->lines.size(), 4u);
}
