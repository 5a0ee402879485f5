// Factories with arguments, sub-container products and their failures, memory pools.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/di/Factory.h"
#include "platform/di/Installer.h"
#include "platform/di/MemoryPool.h"
#include "platform/di/tests/TestTypes.h"

using namespace korvan;
using namespace korvan::di;
using namespace korvan::di::testing;
using ::testing::ElementsAre;

namespace {

struct Record {
    std::string uuid;
    bool broken = false;
};

// A product with an argument and a container dependency.
class Model {
public:
    using Inject = di::Inject<Record, Journal>;
    Model(std::shared_ptr<Record> record, std::shared_ptr<Journal> journal) : record(std::move(record)) {
        // The parameter hides the member of the same name and was emptied by the move above, so
        // the uuid must be read through this->record.
        journal->Write("model " + this->record->uuid);
    }
    std::shared_ptr<Record> record;
};

class ModelFactory : public PlaceholderFactory<Model, std::shared_ptr<Record>> {};

// Installs one model's sub-container; a broken record fails like a template's assertion.
class ModelInstaller : public Installer {
public:
    using Inject = di::Inject<Record>;
    explicit ModelInstaller(std::shared_ptr<Record> record) : record_(std::move(record)) {}
    void InstallBindings() override {
        // Thrown before anything is bound, and as a plain std::logic_error, so the test can tell
        // whether the installer's own exception reaches the caller of Create.
        if (record_->broken) throw std::logic_error("ModelInstaller._hitTestables cannot be null");
        // Model is bound below without arguments, so its Record has to be found in the
        // sub-container. Its Journal is not bound here and comes from the parent.
        Container().Bind<Record>().FromInstance(record_);
        Container().Bind<Model>().AsSingle().NonLazy();
        BindTracked(Container(), "controller " + record_->uuid);
    }

private:
    std::shared_ptr<Record> record_;
};

// Chooses the product by the record, as a custom factory over a default one.
class CustomModelFactory : public IFactory<Model, std::shared_ptr<Record>> {
public:
    using Inject = di::Inject<Journal>;
    explicit CustomModelFactory(std::shared_ptr<Journal> journal) : journal_(std::move(journal)) {}
    std::shared_ptr<Model> Create(std::shared_ptr<Record> record) override {
        journal_->Write("custom");
        // Built directly rather than by the container, which is why this factory needs a Journal
        // of its own to pass on. The journal is copied, not moved, because later products need it
        // too.
        return std::make_shared<Model>(std::move(record), journal_);
    }

private:
    std::shared_ptr<Journal> journal_;
};

struct StencilIdFactory {
    // The counter lives in the factory object, so the pool has to keep one instance for its
    // numbers to go on as 11, 12, 13.
    int next = 11;
    int Create() { return next++; }
};

}  // namespace

class FactoryTest : public ::testing::Test {
protected:
    FactoryTest() { container->Bind<Journal>().FromInstance(journal); }
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    std::shared_ptr<DiContainer> container = DiContainer::Create();
};

TEST_F(FactoryTest, FromNewPassesTheArgumentAndMakesANewProductEachTime) {
    container->BindFactory<ModelFactory>();
    auto factory = container->Resolve<ModelFactory>();
    // The factory itself is shared between lookups; only its products are new each time.
    EXPECT_EQ(factory, container->Resolve<ModelFactory>());
    auto a = factory->Create(std::make_shared<Record>(Record{"a"}));
    auto b = factory->Create(std::make_shared<Record>(Record{"b"}));
    EXPECT_EQ(a->record->uuid, "a");
    EXPECT_NE(a, b);
    EXPECT_THAT(journal->lines, ElementsAre("model a", "model b"));
}

TEST_F(FactoryTest, FromFactoryDelegatesToTheCustomFactory) {
    container->BindFactory<ModelFactory>().FromFactory<CustomModelFactory>();
    container->Resolve<ModelFactory>()->Create(std::make_shared<Record>(Record{"c"}));
    EXPECT_THAT(journal->lines, ElementsAre("custom", "model c"));
}

TEST_F(FactoryTest, SubContainerProductsAreIndependentAndEndWithTheirProduct) {
    container->BindFactory<ModelFactory>().FromSubContainerResolve(
        [](DiContainer& sub, std::shared_ptr<Record> record) { sub.Install<ModelInstaller>(record); });
    container->Initialize();
    auto factory = container->Resolve<ModelFactory>();
    auto a = factory->Create(std::make_shared<Record>(Record{"a"}));
    auto b = factory->Create(std::make_shared<Record>(Record{"b"}));
    // Each Create builds and initialises its whole sub-container before returning, even though the
    // parent was initialised earlier, so all lines of a come before those of b.
    EXPECT_THAT(journal->lines, ElementsAre("model a", "new controller a", "init controller a", "model b",
                                            "new controller b", "init controller b"));
    journal->lines.clear();

    // This is the last reference to the product, and dropping it ends that product's sub-container
    // while b's stays alive.
    a.reset();
    EXPECT_THAT(journal->lines, ElementsAre("dispose controller a", "late controller a"));
    container->Dispose();
    // The journal was not cleared again, so the lines of a remain in front. Their single
    // appearance shows a is not disposed twice, while b ends with the parent although the test
    // still holds it.
    EXPECT_THAT(journal->lines, ElementsAre("dispose controller a", "late controller a", "dispose controller b",
                                            "late controller b"));
}

TEST_F(FactoryTest, AFailureWhileBuildingTheSubContainerReachesTheCaller) {
    container->BindFactory<ModelFactory>().FromSubContainerResolve(
        [](DiContainer& sub, std::shared_ptr<Record> record) { sub.Install<ModelInstaller>(record); });
    container->Initialize();
    auto factory = container->Resolve<ModelFactory>();
    // A try block is used instead of EXPECT_THROW so that the message can be checked too: it must
    // arrive unaltered.
    try {
        factory->Create(std::make_shared<Record>(Record{"x", true}));
        FAIL() << "Create should fail";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "ModelInstaller._hitTestables cannot be null");
    }
    // The factory still works for the next record.
    EXPECT_EQ(factory->Create(std::make_shared<Record>(Record{"y"}))->record->uuid, "y");
}

TEST_F(FactoryTest, AFactoryOutlivingItsContainerFailsClearly) {
    container->BindFactory<ModelFactory>();
    auto factory = container->Resolve<ModelFactory>();
    container->Dispose();
    // The test's own pointer keeps the factory object alive after Dispose(), so the call is valid
    // and has to report the lost container by throwing.
    EXPECT_THROW(factory->Create(std::make_shared<Record>()), DiException);
}

TEST_F(FactoryTest, PoolsHandOutTheMostRecentlyReleasedItemAndGrowWithoutBound) {
    container->BindMemoryPool<MemoryPool<int>>().WithInitialSize(2).FromFactory<StencilIdFactory>().NonLazy();
    container->ResolveRoots();
    auto pool = container->Resolve<MemoryPool<int>>();
    EXPECT_EQ(pool->NumTotal(), 2u);

    // Declarators in one declaration are initialised left to right, so the order is fixed. The
    // first two calls take the prepared 11 and 12; the third finds the free list empty and makes
    // 13.
    int first = pool->Spawn(), second = pool->Spawn(), third = pool->Spawn();
    EXPECT_EQ(std::vector({first, second, third}), std::vector({11, 12, 13}));
    pool->Despawn(first);
    pool->Despawn(third);
    // The free list is now 11, 13 and is used from its end: 13 comes out, then 11, and then a new
    // 14 is made. With 12 never released, all four items are active.
    EXPECT_EQ(pool->Spawn(), 13);
    EXPECT_EQ(pool->Spawn(), 11);
    EXPECT_EQ(pool->Spawn(), 14);
    EXPECT_EQ(pool->NumActive(), 4u);
    EXPECT_EQ(pool->NumInactive(), 0u);
}

TEST_F(FactoryTest, APoolRefusesAnItemReleasedTwice) {
    int made = 0;
    container->BindMemoryPool<MemoryPool<int>>().FromMethod([&] { return ++made; });
    auto pool = container->Resolve<MemoryPool<int>>();
    int item = pool->Spawn();
    // Keeps a second item in use. Without it, the first release would leave no active items and
    // the next would fail on the count alone; with one still active, the search of the free list
    // must catch the duplicate.
    pool->Spawn();
    pool->Despawn(item);
    EXPECT_THROW(pool->Despawn(item), DiException);
    // The refused release added nothing, so the item is still there to be handed out.
    EXPECT_EQ(pool->Spawn(), item);
}

TEST_F(FactoryTest, APoolWithoutItemSourceFailsClearly) {
    container->BindMemoryPool<MemoryPool<int>>();
    // Binding without a source is accepted; the check sits in the method that builds the pool, so
    // the error appears on the first resolve.
    EXPECT_THROW(container->Resolve<MemoryPool<int>>(), DiException);
}
