// Object sub-containers: disposal with their object, template factories and nested contexts.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/di/Factory.h"
#include "platform/di/GameObjectContext.h"
#include "platform/di/tests/TestTypes.h"
#include "platform/engine/SceneManager.h"
#include "platform/testing/TestRuntime.h"

using namespace korvan;
using namespace korvan::di;
using namespace korvan::di::testing;
using ::testing::ElementsAre;

namespace {

// An aggregate with a default for broken, so Record{"s"} is a usable record and Record{"x", true}
// is one that the installer below refuses.
struct Record {
    std::string uuid;
    bool broken = false;
};

// The Inject list names the constructor's parameter, so a container can build a Model wherever a
// Record can be resolved. The record stays public for tests to check which one arrived.
class Model {
public:
    using Inject = di::Inject<Record>;
    explicit Model(std::shared_ptr<Record> record) : record(std::move(record)) {}
    std::shared_ptr<Record> record;
};

// The installer component of a template; it receives the record that its factory was given.
class RecordInstallerComponent : public engine::Component, public IInstaller, public IInjectable {
public:
    // TryResolve leaves record_ null when no Record is bound, so a missing record surfaces in
    // InstallBindings as the same std::logic_error as a broken one, not as a DiException from
    // here.
    void Construct(InjectContext& context) override { record_ = context.TryResolve<Record>(); }
    // Needs Construct to have run first. The check stands before the first Bind, so a refused
    // record leaves no binding behind and no tracked service to write to the journal.
    void InstallBindings() override {
        if (!record_ || record_->broken) throw std::logic_error("RecordInstallerComponent's record cannot be null");
        Container().Bind<Record>().FromInstance(record_);
        Container().Bind<Model>().AsSingle();
        BindTracked(Container(), "controller " + record_->uuid);
    }

private:
    std::shared_ptr<Record> record_;
};

// A component of the template's tree that needs the model once it wakes.
class ModelView : public engine::Component, public IInjectable {
public:
    // Awake dereferences both pointers without a check, so injection has to be finished before the
    // object wakes. The Model comes from the bindings that RecordInstallerComponent adds, or from
    // an enclosing container that binds one.
    void Construct(InjectContext& context) override {
        model_ = context.Resolve<Model>();
        journal_ = context.Resolve<Journal>();
    }

protected:
    void Awake() override { journal_->Write("awake with " + model_->record->uuid); }

private:
    std::shared_ptr<Model> model_;
    std::shared_ptr<Journal> journal_;
};

// Create takes the record at the time of the call; the method bound for the factory receives it
// after the container and returns the Model.
class ModelFactory : public PlaceholderFactory<Model, std::shared_ptr<Record>> {};

// The view sits on a child object, so building an instance also shows that injection reaches below
// the root that carries the context.
std::shared_ptr<engine::Template> ModelTemplate() {
    return engine::Template::Create("Model", [](engine::GameObject& root) {
        root.AddComponent<GameObjectContext>();
        root.AddComponent<RecordInstallerComponent>();
        auto view = engine::GameObject::Create("View", &root.GetTransform());
        view->AddComponent<ModelView>();
    });
}

// Compared before and after a failed build to show that no stray object was left at the top of the
// active scene.
int RootCount() {
    return engine::SceneManager::GetActiveScene().RootCount();
}

}  // namespace

// Members are constructed in declaration order before the constructor's body runs, so the journal
// exists when it is bound. The destructor's body disposes the container while the journal and
// runtime are still alive, which lets tracked services write their last lines.
class GameObjectContextTest : public ::testing::Test {
protected:
    GameObjectContextTest() {
        container->Bind<Journal>().FromInstance(journal);
        container->Initialize();
    }
    ~GameObjectContextTest() override { container->Dispose(); }

    korvan::testing::TestRuntime runtime;
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    std::shared_ptr<DiContainer> container = DiContainer::Create();
};

// Run installs, builds and initialises in one call, hence both the "new" and the "init" line
// straight after it. The record passed to Run is what the installer component resolves, so its
// uuid "s" appears in the name.
TEST_F(GameObjectContextTest, DestroyingTheObjectDisposesItsContainer) {
    auto object = engine::GameObject::Create("Space");
    auto context = object->AddComponent<GameObjectContext>();
    object->AddComponent<RecordInstallerComponent>();
    context->Run(container, std::make_shared<Record>(Record{"s"}));
    // Keeping this pointer lets the test ask the container whether it is disposed after the object
    // and its context are gone.
    auto sub = context->Container();
    EXPECT_EQ(sub->Parent(), container.get());
    EXPECT_THAT(journal->lines, ElementsAre("new controller s", "init controller s"));
    // A context runs once. The refused second call must also leave the first container working,
    // which the next check covers.
    EXPECT_THROW(context->Run(container), DiException);
    EXPECT_FALSE(sub->IsDisposed());

    // The effects are checked after a Tick, once the runtime has had a frame in which to carry out
    // the destruction.
    engine::Object::Destroy(engine::Ref<engine::Object>(object.Get()));
    runtime.Tick();
    EXPECT_TRUE(sub->IsDisposed());
    EXPECT_THAT(journal->lines,
                ElementsAre("new controller s", "init controller s", "dispose controller s", "late controller s"));
}

// The record "g" travels from Create through the bound method into the template's installer. The
// journal then proves the order: the instance's container creates and initialises its controller
// before the view's Awake runs.
TEST_F(GameObjectContextTest, ATemplateFactoryInjectsTheInstanceBeforeItWakes) {
    auto source = ModelTemplate();
    auto parent = engine::GameObject::Create("[Spots]");
    auto sub = container->CreateSubContainer();
    // The lambda holds its own copies of the template and the parent handle, so the binding can
    // use them for as long as it exists. The container it is given becomes the parent of the
    // instance's container, as checked below.
    sub->BindFactory<ModelFactory>().FromMethod(
        [source, parent](DiContainer& c, std::shared_ptr<Record> record) {
            return CreateFromTemplate<Model>(c, *source, &parent->GetTransform(), record);
        });
    sub->Initialize();

    auto model = sub->Resolve<ModelFactory>()->Create(std::make_shared<Record>(Record{"g"}));
    EXPECT_EQ(model->record->uuid, "g");
    ASSERT_EQ(parent->GetTransform().ChildCount(), 1);
    auto& instance = parent->GetTransform().GetChild(0).GetGameObject();
    EXPECT_EQ(instance.Name(), "Model");
    EXPECT_EQ(instance.GetComponent<GameObjectContext>()->Container()->Parent(), sub.get());
    EXPECT_THAT(journal->lines, ElementsAre("new controller g", "init controller g", "awake with g"));

    engine::Object::Destroy(engine::Ref<engine::Object>(&instance));
    runtime.Tick();
    EXPECT_THAT(journal->lines, ElementsAre("new controller g", "init controller g", "awake with g",
                                            "dispose controller g", "late controller g"));
}

// Uses a broken record, so the installer throws in the middle of the build. The exception must
// arrive unchanged in type and text, and the half-built instance must be gone from both the parent
// and the scene's roots.
TEST_F(GameObjectContextTest, AFailedTemplateBuildReachesTheCallerAndLeavesNothing) {
    auto source = ModelTemplate();
    auto parent = engine::GameObject::Create("[Spots]");
    // Counted after "[Spots]" is created, so the parent object is part of the baseline.
    int roots = RootCount();
    try {
        CreateFromTemplate<Model>(*container, *source, &parent->GetTransform(),
                                  std::make_shared<Record>(Record{"x", true}));
        // Reached when no exception came; without it, a build that wrongly succeeded would skip
        // the message check in the handler.
        FAIL() << "the build should fail";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "RecordInstallerComponent's record cannot be null");
    }
    EXPECT_EQ(parent->GetTransform().ChildCount(), 0);
    EXPECT_EQ(RootCount(), roots);
    EXPECT_TRUE(journal->lines.empty());

    // A template without a context is refused the same way.
    auto plain = engine::Template::Create("Plain", [](engine::GameObject&) {});
    // With no parent transform an instance would be a scene root, which is why the root count is
    // what gets compared afterwards.
    EXPECT_THROW(CreateFromTemplate<Model>(*container, *plain, nullptr), DiException);
    EXPECT_EQ(RootCount(), roots);
}

// The test runs the outer context alone. The nested one is built during the outer build, so "new
// inner" precedes "new controller o", but initialisation goes from parent to child, so "init
// controller o" precedes "init inner".
TEST_F(GameObjectContextTest, ANestedContextRunsUnderTheOuterOneAndEndsWithIt) {
    auto outer = engine::GameObject::Create("Outer");
    auto outerContext = outer->AddComponent<GameObjectContext>();
    outer->AddComponent<RecordInstallerComponent>();
    auto inner = engine::GameObject::Create("Inner", &outer->GetTransform());
    auto innerContext = inner->AddComponent<GameObjectContext>();
    struct InnerInstaller : Installer {
        void InstallBindings() override { BindTracked(Container(), "inner"); }
    };
    // This context takes a plain installer object from its list, where the outer one uses an
    // installer component on its object.
    innerContext->Installers().push_back(std::make_shared<InnerInstaller>());

    outerContext->Run(container, std::make_shared<Record>(Record{"o"}));
    // An assertion that stops the test, since the next line dereferences the container.
    ASSERT_NE(innerContext->Container(), nullptr);
    EXPECT_EQ(innerContext->Container()->Parent(), outerContext->Container().get());
    EXPECT_THAT(journal->lines, ElementsAre("new inner", "new controller o", "init controller o", "init inner"));
    journal->lines.clear();

    engine::Object::Destroy(engine::Ref<engine::Object>(outer.Get()));
    runtime.Tick();
    // The inner container finishes completely, late disposal included, before the outer one
    // starts, so inner services can still use outer ones while they shut down.
    EXPECT_THAT(journal->lines, ElementsAre("dispose inner", "late inner", "dispose controller o", "late controller o"));
}

// The template's root has no context, so its ModelView is injected straight from sub. The context
// on "Part" gets its own container under sub, and its installer finds the record "r" through that
// parent because no record is passed in.
TEST_F(GameObjectContextTest, ATemplateInstantiatedThroughTheContainerIsInjectedBeforeItWakes) {
    auto sub = container->CreateSubContainer();
    sub->Bind<Record>().FromInstance(std::make_shared<Record>(Record{"r"}));
    sub->Bind<Model>().AsSingle();
    sub->Initialize();
    auto source = engine::Template::Create("Background", [](engine::GameObject& root) {
        root.AddComponent<ModelView>();
        auto part = engine::GameObject::Create("Part", &root.GetTransform());
        part->AddComponent<GameObjectContext>();
        part->AddComponent<RecordInstallerComponent>();
    });

    auto instance = InstantiateTemplate(*sub, *source);
    EXPECT_EQ(instance->Name(), "Background");
    EXPECT_TRUE(instance->ActiveInHierarchy());
    auto& part = instance->GetTransform().GetChild(0).GetGameObject();
    EXPECT_EQ(part.GetComponent<GameObjectContext>()->Container()->Parent(), sub.get());
    // The nested context's controller is already initialised when the view on the root wakes.
    EXPECT_THAT(journal->lines, ElementsAre("new controller r", "init controller r", "awake with r"));
}
