// The space model's initial values and command rules, disposal, and the SDK's handler slots and
// installer.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/data/BlocksSpotResponse.h"
#include "core/data/UnknownSpotResponse.h"
#include "core/space/SpaceModel.h"
#include "sdk/tests/SpaceHarness.h"
#include "core/tests/space/TestSpots.h"

using namespace korvan;
using namespace korvan::testing;
using ::testing::HasSubstr;

namespace {

// A bare model with an empty scene object reference and no harness, SDK or runtime. No frames run
// in the tests that use it, so everything they check has to happen within the call itself.
std::shared_ptr<SpaceModel> NewModel() {
    return std::make_shared<SpaceModel>(std::make_shared<engine::Ref<engine::GameObject>>());
}

// The unknown and blocks templates only. The blocks template is required for building a space, as
// a test below shows by removing it.
std::shared_ptr<SpotTemplates> MinimalTemplates() {
    auto templates = std::make_shared<SpotTemplates>();
    templates->UnknownSpotTemplate = DrivenSpotTemplate<UnknownSpotResponse>();
    templates->BlocksSpotTemplate = DrivenSpotTemplate<BlocksSpotResponse>();
    return templates;
}

}  // namespace

TEST(SpaceModel, StartsEmptyAndLoadsOnlyWithDataFromNoneOrFailed) {
    auto model = NewModel();
    EXPECT_FALSE(model->Load().CanExecute().Value());
    EXPECT_EQ(model->Uuid().Value(), Guid());
    EXPECT_TRUE(model->IsActive().Value());
    EXPECT_TRUE(model->IsPreview().Value());
    const auto rotation = model->Rotation().Value();  // all zero: the rotation equality would call it no rotation
    EXPECT_TRUE(rotation.x == 0 && rotation.y == 0 && rotation.z == 0 && rotation.w == 0);
    EXPECT_FLOAT_EQ(model->Scale().Value(), 1.0f);
    // The untouched rotation is printed as four zeros, so the initial pose is not the identity
    // rotation, whose w would be 1.
    EXPECT_EQ(model->Pose().Value().ToString(),
              "SpacePose(Position:(0.00, 0.00, 0.00), Rotation:(0.00000, 0.00000, 0.00000, 0.00000), Scale:1)");

    auto data = std::make_shared<SpaceResponse>(Guid::NewGuid());
    // Setting the data updates both the load command's permission and the Uuid at once.
    model->Data().SetValue(data);
    EXPECT_TRUE(model->Load().CanExecute().Value());
    EXPECT_EQ(model->Uuid().Value(), data->Uuid);
    // The states are set by hand to read the permission alone. None comes last on purpose: it
    // leaves the model unloaded for the pause check that follows.
    for (auto [state, canLoad] : {std::pair{LoadStates::Loading, false}, std::pair{LoadStates::Loaded, false},
                                  std::pair{LoadStates::Failed, true}, std::pair{LoadStates::None, true}}) {
        model->LoadState().SetValue(state);
        EXPECT_EQ(model->Load().CanExecute().Value(), canLoad) << ToString(state);
    }

    // Execute returns false when the command may not run, and changes nothing.
    EXPECT_FALSE(model->Pause().Execute());  // not loaded
    EXPECT_FALSE(model->IsPaused().Value());
    model->LoadState().SetValue(LoadStates::Loaded);
    EXPECT_TRUE(model->Pause().Execute());
    EXPECT_TRUE(model->IsPaused().Value());
    EXPECT_TRUE(model->Resume().Execute());
    EXPECT_FALSE(model->IsPaused().Value());
}

TEST(SpaceModel, IsDisposedOnceAndThenComparesEqualToNoneOnTheLeftOnly) {
    auto model = NewModel();
    std::vector<bool> disposedValues;
    bool disposedEnded = false;
    // The flag hands its current value to a new subscriber, then true on disposal, and then ends.
    // That gives the expected false, true and the completion callback.
    const auto watchFlag = model->IsDisposed().Subscribe([&](bool value) { disposedValues.push_back(value); }, nullptr,
                                  [&] { disposedEnded = true; });
    int signals = 0;
    const auto watchSignal = model->Disposed().Subscribe([&] { ++signals; });
    EXPECT_FALSE(DisposableModel::Equals(model.get(), nullptr));

    model->Dispose();
    // The second call must do nothing: the signal count below stays at one.
    model->Dispose();
    EXPECT_EQ(signals, 1);
    EXPECT_THAT(disposedValues, ::testing::ElementsAre(false, true));
    EXPECT_TRUE(disposedEnded);
    int late = 0;
    const auto watchLate = model->Disposed().Subscribe([&] { ++late; });
    // A subscriber that comes after the disposal gets the signal straight away, so nobody waits
    // for one that has already passed.
    EXPECT_EQ(late, 1);
    EXPECT_FALSE(model->Load().Execute());  // its members are disposed too
    // Equality is not symmetric. A disposed model counts as null only as the first argument; with
    // null first, as in the next line, it does not. Code that tests for a disposed model must keep
    // the model on the left.
    EXPECT_TRUE(DisposableModel::Equals(model.get(), nullptr));
    EXPECT_FALSE(DisposableModel::Equals(nullptr, model.get()));
    EXPECT_TRUE(DisposableModel::Equals(nullptr, nullptr));
}

TEST(KorvanSDK, HandlerSlotsFallBackToTheNullHandlerAndNeedTheProjectContainer) {
    // Runs before the harness exists, so there is no project container to take the handler from.
    // Moving it below the next line would change what is tested.
    EXPECT_THROW(KorvanSDK::OpenUrlActionHandler(), std::logic_error);
    SpaceHarness harness(MinimalTemplates());
    try {
        // Asking for the handler succeeds even though none was assigned; the exception comes only
        // when it is used.
        KorvanSDK::OpenUrlActionHandler()->HandleOpenUrlAction("https://korvan.test");
        FAIL();
    } catch (const NotImplementedException& error) {
        EXPECT_STREQ(error.what(), "no IOpenUrlActionHandler assigned");
    }
    struct Links final : IOpenUrlActionHandler {
        void HandleOpenUrlAction(const std::string&) override {}
    };
    auto links = std::make_shared<Links>();
    KorvanSDK::SetOpenUrlActionHandler(links);
    EXPECT_EQ(KorvanSDK::OpenUrlActionHandler(), links);
    // Assigning null clears the slot, but reading it does not then give null: callers get the
    // fallback again. The two slots below were never assigned and are not null either.
    KorvanSDK::SetOpenUrlActionHandler(nullptr);
    EXPECT_NE(KorvanSDK::OpenUrlActionHandler(), links);
    EXPECT_NE(KorvanSDK::QuestionActionHandler(), nullptr);
    EXPECT_NE(KorvanSDK::SpaceSwitchActionHandler(), nullptr);
}

TEST(KorvanCoreInstaller, BindsItsServicesOncePerRunAndNeedsTheSpotsSettings) {
    // Only a runtime, without the harness, so that the installer runs just where this test calls
    // it.
    TestRuntime runtime;
    KorvanCoreInstaller::Settings settings;
    settings.SpotsSettings = std::make_shared<SpotsSettingsAsset>(MinimalTemplates());
    KorvanCoreInstaller installer(settings);
    auto first = di::DiContainer::Create();
    first->Install(installer);
    EXPECT_TRUE(first->HasBinding<SpaceModelFactory>());
    auto second = di::DiContainer::Create();
    second->Install(installer);
    // The same installer in the same run adds nothing to a second container. A container that
    // needs these services has to reach them through the first one.
    EXPECT_FALSE(second->HasBinding<SpaceModelFactory>());

    KorvanCoreInstaller withoutSpots(KorvanCoreInstaller::Settings{});
    auto third = di::DiContainer::Create();
    try {
        // The missing settings are reported on installing, not when the installer is constructed
        // above. The check still runs although another installer has already installed in this
        // run.
        third->Install(withoutSpots);
        FAIL();
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "SpaceInstaller._spotsSettings cannot be null");
    }
    // The third container is disposed as well, even though its installation threw.
    for (auto& container : {first, second, third}) container->Dispose();
}

TEST(KorvanCoreInstaller, ASpaceCannotBeBuiltWithoutTheTemplatesThisProgramBuilds) {
    auto noCode = MinimalTemplates();
    // The harness below still starts with the template missing. The error appears only when a
    // space is loaded, even one whose record was given no spots.
    noCode->BlocksSpotTemplate.reset();
    SpaceHarness harness(noCode);
    try {
        KorvanSDK::LoadSpace(std::make_shared<SpaceResponse>(Guid::NewGuid()));
        FAIL();
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "SpotsInstaller.BlocksSpotTemplate cannot be null");
    }
}

TEST(KorvanSpace, ThatTheSdkDidNotMakeFailsBeforeItsFirstFrame) {
    SpaceHarness harness(MinimalTemplates());
    auto object = engine::GameObject::Create("Handmade");
    // Adding the component by hand raises nothing here; the complaint is logged during the next
    // frame, where the harness collects it.
    object->AddComponent<KorvanSpace>();
    harness.Tick();
    // Must stop the test when nothing was logged, because back() on an empty vector is undefined.
    ASSERT_FALSE(harness.errors.empty());
    EXPECT_THAT(harness.errors.back(),
                HasSubstr("KorvanSpace is not instantiated properly, please use KorvanSDK.LoadSpace instead!"));
}
