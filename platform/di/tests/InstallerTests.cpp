// Installers, their arguments and order, and the project and scene contexts.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/di/Installer.h"
#include "platform/di/ProjectContext.h"
#include "platform/di/SceneContext.h"
#include "platform/di/tests/TestTypes.h"

using namespace korvan;
using namespace korvan::di;
using namespace korvan::di::testing;
using ::testing::ElementsAre;

namespace {

// Journals its name when it installs, then runs the nested installers it was given.
class NamedInstaller : public Installer {
public:
    // Nested installers are created without the third argument, so their list is empty and the
    // recursion ends after one level.
    NamedInstaller(std::shared_ptr<Journal> journal, std::string name, std::vector<std::string> nested = {})
        : journal_(std::move(journal)), name_(std::move(name)), nested_(std::move(nested)) {}
    void InstallBindings() override {
        journal_->Write(name_);
        // Runs after the installer's own name is written, so a parent precedes its children in the
        // journal. With the name "a" and the nested names "x" and "y" this gives "a", "a.x",
        // "a.y".
        for (auto& nested : nested_) Install<NamedInstaller>(journal_, name_ + "." + nested);
    }

private:
    std::shared_ptr<Journal> journal_;
    std::string name_;
    std::vector<std::string> nested_;
};

struct SpotRecord {
    std::string uuid;
};

// Takes a record argument and a setting that is bound for it alone.
class RecordInstaller : public Installer {
public:
    using Inject = di::Inject<SpotRecord, std::string>;
    // The parameters follow the Inject list: the record is passed to Install, while the setting is
    // resolved from the container. The setting is dereferenced and copied at once, so it must not
    // be null.
    RecordInstaller(std::shared_ptr<SpotRecord> record, std::shared_ptr<std::string> setting)
        : record_(std::move(record)), setting_(*setting) {}
    void InstallBindings() override {
        Container().Bind<SpotRecord>().FromInstance(record_);
        // Joins both inputs into the service's name, so one check on Name() shows that the
        // argument and the setting arrived: "for spots" and "6a1e" become "for spots 6a1e".
        Container().Bind<IService>().To<NamedService>().WithArguments(setting_ + " " + record_->uuid);
    }

private:
    std::shared_ptr<SpotRecord> record_;
    std::string setting_;
};

}  // namespace

// The lines appear without any build call, so Install runs an installer on the spot. "b" comes
// last because the first Install has finished its nested installs before it returns.
TEST(Installers, RunInOrderWithNestedInstallsInCallOrder) {
    auto journal = std::make_shared<Journal>();
    auto container = DiContainer::Create();
    container->Install<NamedInstaller>(journal, "a", std::vector<std::string>{"x", "y"});
    container->Install<NamedInstaller>(journal, "b");
    EXPECT_THAT(journal->lines, ElementsAre("a", "a.x", "a.y", "b"));
}

// Two strings are bound without an id. For RecordInstaller the one limited to it wins over the
// general one, so the lookup is not ambiguous and the setting is "for spots".
TEST(Installers, ReceiveArgumentsAndTheBindingsLimitedToThem) {
    auto container = DiContainer::Create();
    container->Bind<std::string>().FromInstance(std::string("general"));
    container->Bind<std::string>().FromInstance(std::string("for spots")).WhenInjectedInto<RecordInstaller>();
    auto record = std::make_shared<SpotRecord>(SpotRecord{"6a1e"});
    container->Install<RecordInstaller>(record);

    // Compares pointers: the record passed as an argument is the very object that the installer
    // binds.
    EXPECT_EQ(container->Resolve<SpotRecord>(), record);
    EXPECT_EQ(container->Resolve<IService>()->Name(), "for spots 6a1e");
}

// The journal shows the four stages in order. The container is built by the time Install returns,
// and a second Install is refused.
TEST(ProjectContext, PreInstallMayAddInstallersAndPostInstallSeesTheBindings) {
    auto journal = std::make_shared<Journal>();
    ProjectContext project;
    project.Installers().push_back(std::make_shared<NamedInstaller>(journal, "listed"));
    // Declared ahead of the handlers, which capture them by reference. They are null until
    // Subscribe returns, which is fine because the handlers first run inside Install.
    DisposablePtr pre, post;
    pre = project.PreInstall().Subscribe([&] {
        // Ends the subscription from inside its own handler, so the handler runs at most once.
        pre->Dispose();
        journal->Write("pre-install");
        // The list is still open at this point, and an installer added now runs after those
        // already listed.
        project.Installers().push_back(std::make_shared<NamedInstaller>(journal, "appended"));
    });
    post = project.PostInstall().Subscribe([&] {
        post->Dispose();
        journal->Write("post-install");
        // Binding still works here, so the post-install stage has to come before the container is
        // built, as a built container refuses new bindings.
        project.Container()->Bind<Journal>().FromInstance(journal);
    });
    project.Install();

    EXPECT_THAT(journal->lines, ElementsAre("pre-install", "listed", "appended", "post-install"));
    EXPECT_TRUE(project.IsInstalled());
    EXPECT_TRUE(project.Container()->IsBuilt());
    EXPECT_THROW(project.Install(), DiException);
}

// Two calls give the same object until the reset, which also disposes the container. The test
// keeps its own pointer to that container so that it can still query it afterwards.
TEST(ProjectContext, TheRunsInstanceLastsUntilReset) {
    auto& first = ProjectContext::Instance();
    EXPECT_EQ(&first, &ProjectContext::Instance());
    first.Install();
    auto container = first.Container();
    ProjectContext::ResetInstance();
    EXPECT_TRUE(container->IsDisposed());
    EXPECT_FALSE(ProjectContext::Instance().IsInstalled());
    // The check above asked for an instance again, so this second reset keeps it from lasting into
    // later tests.
    ProjectContext::ResetInstance();
}

// The project is installed but not initialised when the scene starts. Initialising the scene
// therefore has to initialise its parent first, which puts "init project service" ahead of "init
// scene service".
TEST(SceneContext, ExtraBindingsComeBeforeTheInstallersAndTheProjectInitialisesFirst) {
    auto journal = std::make_shared<Journal>();
    ProjectContext project;
    project.Installers().push_back(std::make_shared<NamedInstaller>(journal, "project installer"));
    project.PostInstall().Subscribe([&] {
        project.Container()->Bind<Journal>().FromInstance(journal);
        BindTracked(*project.Container(), "project service");
    });
    project.Install();

    SceneContext scene(project.Container());
    // Extra bindings are applied before the installers, whatever the order of the calls here. That
    // lets a loader's value take precedence over an installer's fallback.
    scene.AddExtraBindings([](DiContainer& c) {
        c.Bind<std::string>().FromInstance(std::string("card from the loader"));
    });
    struct FallbackInstaller : Installer {
        void InstallBindings() override {
            // IfNotBound finds the string that the extra bindings have added, so "empty card" is
            // dropped. If both were kept, resolving the string would be ambiguous.
            Container().Bind<std::string>().FromInstance(std::string("empty card")).IfNotBound();
            BindTracked(Container(), "scene service");
        }
    };
    scene.Installers().push_back(std::make_shared<FallbackInstaller>());
    scene.Install();
    scene.Initialize();

    EXPECT_EQ(*scene.Container()->Resolve<std::string>(), "card from the loader");
    EXPECT_THAT(journal->lines, ElementsAre("project installer", "new project service", "new scene service",
                                            "init project service", "init scene service"));
    // Disposal goes down to children and not up, so the project can outlive this scene.
    scene.Dispose();
    EXPECT_FALSE(project.Container()->IsDisposed());
}
