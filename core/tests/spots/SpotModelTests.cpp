// The spot model base: effective visibility, disposal, and the installer's required parts.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/data/ImageSpotResponse.h"
#include "core/tests/space/TestSpots.h"
#include "platform/di/GameObjectContext.h"
#include "platform/testing/TestRuntime.h"

using namespace korvan;
using namespace korvan::testing;

namespace {

using ImageSpot = DrivenSpotModel<ImageSpotResponse>;

// Each test gets its own runtime, container and record, with a new uuid. The container is
// initialized before a spot is created, and disposing it in the destructor ends whatever the test
// left in it.
class SpotModelTest : public ::testing::Test {
protected:
    SpotModelTest() {
        project->Initialize();
        record->Uuid = Guid::NewGuid();
    }
    ~SpotModelTest() override { project->Dispose(); }

    // Hands over the fixture's record as it stands at the call, so a test that resets `record`
    // first builds with a null one. The result is null if the built model is not an ImageSpot.
    std::shared_ptr<ImageSpot> Create(const std::shared_ptr<engine::Template>& source) {
        return std::dynamic_pointer_cast<ImageSpot>(
            di::CreateFromTemplate<ISpotModel>(*project, *source, nullptr, record));
    }

    // Declared first, so it is constructed before the container and destroyed after it.
    TestRuntime runtime;
    std::shared_ptr<di::DiContainer> project = di::DiContainer::Create();
    std::shared_ptr<ImageSpotResponse> record = std::make_shared<ImageSpotResponse>();
};

}  // namespace

TEST_F(SpotModelTest, TheModelTakesItsRecordsUuidAndObject) {
    auto spot = Create(DrivenSpotTemplate<ImageSpotResponse>());
    ASSERT_TRUE(spot);
    EXPECT_EQ(spot->Uuid(), record->Uuid);
    EXPECT_EQ(spot->AbstractResponse(), record);
    EXPECT_EQ(spot->SceneObject()->Name(), "DrivenSpot");
    EXPECT_EQ(spot->LoadState().Value(), LoadStates::None);
    EXPECT_FALSE(spot->IsActive().Value());  // IsActiveSelf starts false
}

TEST_F(SpotModelTest, VisibilityFollowsSelfOverrideMuteAndTheObject) {
    auto spot = Create(DrivenSpotTemplate<ImageSpotResponse>());
    spot->SetActive().Execute(true);
    EXPECT_TRUE(spot->IsActiveSelf().Value());
    EXPECT_TRUE(spot->IsActive().Value());

    spot->IsMuted().SetValue(true);
    EXPECT_FALSE(spot->IsActive().Value());
    spot->IsMuted().SetValue(false);
    EXPECT_TRUE(spot->IsActive().Value());
    EXPECT_TRUE(spot->IsActiveSelf().Value());  // untouched

    // An overruling value wins over IsActiveSelf, which is still true here. Setting nullopt
    // removes the overrule, and the self value counts again.
    spot->IsActiveSelfOverruled().SetValue(false);
    EXPECT_FALSE(spot->IsActive().Value());
    spot->IsActiveSelfOverruled().SetValue(std::nullopt);
    EXPECT_TRUE(spot->IsActive().Value());

    // Effective visibility also depends on the object's ancestors: deactivating the parent hides
    // the spot although its own values have not changed.
    auto parent = engine::GameObject::Create("parent");
    spot->SceneObject()->GetTransform().SetParent(&parent->GetTransform());
    parent->SetActive(false);
    EXPECT_FALSE(spot->IsActive().Value());
    parent->SetActive(true);
    EXPECT_TRUE(spot->IsActive().Value());
}

TEST_F(SpotModelTest, DisposalIsFinalAndRemovesTheInstance) {
    auto spot = Create(DrivenSpotTemplate<ImageSpotResponse>());
    spot->SetActive().Execute(true);
    auto object = spot->SceneObject();
    // The container is held by shared pointer, so it can still be asked whether it was disposed
    // once the object that carried it is gone.
    auto container = object->GetComponent<di::GameObjectContext>()->Container();
    int signals = 0;
    (void)spot->Disposed().Subscribe([&] { ++signals; });

    spot->Dispose();
    // The second call must do nothing; a repeated signal would make the count 2.
    spot->Dispose();
    EXPECT_EQ(signals, 1);
    EXPECT_FALSE(spot->IsActive().Value());
    int late = 0;
    (void)spot->Disposed().Subscribe([&] { ++late; });
    EXPECT_EQ(late, 1);  // a late subscriber still learns of it
    spot->SetActive().Execute(false);
    EXPECT_TRUE(spot->IsActiveSelf().Value());  // no longer follows SetActive

    // The object's removal is checked after a frame. The reference then tests false, while the
    // model itself stays usable through `spot`.
    runtime.Tick();
    EXPECT_FALSE(object);
    EXPECT_TRUE(container->IsDisposed());
    EXPECT_EQ(spot->Calls()->disposals, 1);
}

TEST_F(SpotModelTest, AnInstallerWithoutHitTestablesOrRecordFailsAndLeavesNothing) {
    // This template has a context and an installer but never assigns HitTestables, so the build
    // stops at that check, with an error naming the installer type.
    auto noHitTestables = engine::Template::Create("Broken", [](engine::GameObject& root) {
        root.AddComponent<di::GameObjectContext>();
        root.AddComponent<DrivenSpotInstaller<ImageSpotResponse>>();
    });
    try {
        Create(noHitTestables);
        FAIL() << "the build should fail";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "DrivenSpotInstaller<korvan::ImageSpotResponse>'s hit testables cannot be null");
    }
    // The template is complete this time; only the record is null.
    record.reset();
    EXPECT_THROW(Create(DrivenSpotTemplate<ImageSpotResponse>()), std::logic_error);
}
