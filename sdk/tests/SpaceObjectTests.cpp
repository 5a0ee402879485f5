// The space object and its model: spot creation and containers, pause, resume, reset and view
// state reaching every spot, queries, the per-frame pose push, and disposal.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/data/BlocksSpotResponse.h"
#include "core/data/GltfSpotResponse.h"
#include "core/data/ImageSpotResponse.h"
#include "core/data/UnknownSpotResponse.h"
#include "core/data/VideoSpotResponse.h"
#include "core/input/ISpaceInputModel.h"
#include "sdk/tests/SpaceHarness.h"
#include "core/tests/space/TestSpots.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"

using namespace korvan;
using namespace korvan::testing;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::SizeIs;

namespace {

using ImageSpot = DrivenSpotModel<ImageSpotResponse>;

// Tests below rely on the missing glTF template to get spots that are skipped. Adding one here
// would make those spots real and break the counts they expect.
std::shared_ptr<SpotTemplates> DrivenTemplates() {
    auto templates = std::make_shared<SpotTemplates>();
    templates->ImageSpotTemplate = DrivenSpotTemplate<ImageSpotResponse>();
    templates->UnknownSpotTemplate = DrivenSpotTemplate<UnknownSpotResponse>();
    templates->BlocksSpotTemplate = DrivenSpotTemplate<BlocksSpotResponse>();
    return templates;  // no glTF or video template: those spots cannot be created
}

class SpaceObjectTest : public ::testing::Test {
protected:
    SpaceObjectTest() : harness(DrivenTemplates()) {}

    // A space whose image spots all finished loading.
    engine::Ref<KorvanSpace> LoadedSpace(std::vector<std::shared_ptr<SpotResponse>> spots) {
        // Brings a space all the way to Loaded: one frame lets the load start its spots, then each
        // spot is finished by hand, and a second frame lets the space take that in. It also
        // replaces the fixture's model, so ImageAt then refers to the latest space.
        auto space = KorvanSDK::LoadSpace(Space(std::move(spots)));
        model = space->GetSpaceModel();
        space->Load();
        harness.Tick();
        for (const auto& spot : model->Spots()) {
            spot->LoadProgress().SetValue(1.0f);
            spot->LoadState().SetValue(LoadStates::Loaded);
        }
        harness.Tick();
        // An EXPECT because the function returns a value; ASSERT macros work only in functions
        // returning void.
        EXPECT_EQ(model->LoadState().Value(), LoadStates::Loaded);
        return space;
    }
    // Indexes the model's current list, so a pointer taken earlier still refers to the old spot
    // after the data has changed. Skipped spots are not in that list and do not use up an index.
    std::shared_ptr<ImageSpot> ImageAt(int index) const { return AsDriven<ImageSpotResponse>(model->Spots()[index]); }

    SpaceHarness harness;
    std::shared_ptr<SpaceModel> model;
};

}  // namespace

TEST_F(SpaceObjectTest, EverySpotHasItsOwnSubContainerUnderTheSpaceAndSpotsThatCannotBeCreatedAreLoggedAndSkipped) {
    auto first = Spot<ImageSpotResponse>("first");
    auto notBuilt = Spot<GltfSpotResponse>("not built");
    auto third = Spot<ImageSpotResponse>("third", false);
    auto space = KorvanSDK::LoadSpace(Space({first, notBuilt, third}));
    model = space->GetSpaceModel();

    // The spot that cannot be created sits between two good ones: it leaves no gap, and the third
    // record becomes index 1.
    ASSERT_EQ(model->Spots().Count(), 2);
    EXPECT_EQ(model->Spots()[0]->Uuid(), first->Uuid);
    EXPECT_EQ(model->Spots()[1]->Uuid(), third->Uuid);
    ASSERT_THAT(harness.errors, SizeIs(1));
    EXPECT_THAT(harness.errors[0], HasSubstr(notBuilt->Uuid.ToString()));
    EXPECT_THAT(harness.errors[0], HasSubstr("SpotTemplates.GltfSpotTemplate is not set"));

    auto spaceContainer = SpaceHarness::ContainerOf(model->SceneObject());
    ASSERT_NE(spaceContainer, nullptr);
    // Containers are nested as project, space, spot. This checks the upper link; the loop below
    // checks that each spot's parent is the space's container.
    EXPECT_EQ(spaceContainer->Parent(), &harness.Project());
    auto spotsObject = model->SceneObject()->GetTransform().Find("[Spots]");
    ASSERT_TRUE(spotsObject);
    std::vector<di::DiContainer*> spotContainers;
    for (const auto& spot : model->Spots()) {
        EXPECT_EQ(spot->SceneObject()->GetTransform().Parent(), spotsObject);
        auto container = SpaceHarness::ContainerOf(spot->SceneObject());
        ASSERT_NE(container, nullptr);
        EXPECT_EQ(container->Parent(), spaceContainer.get());
        // Each container must hand out its own spot and that spot's id. With one container shared
        // by both spots, one of the two passes would get the wrong model.
        EXPECT_EQ(container->Resolve<ISpotModel>(), spot);
        EXPECT_EQ(*container->Resolve<Guid>(), spot->Uuid());
        spotContainers.push_back(container.get());
    }
    EXPECT_NE(spotContainers[0], spotContainers[1]);
    EXPECT_TRUE(model->Spots()[0]->IsActiveSelf().Value());   // shown on start
    EXPECT_FALSE(model->Spots()[1]->IsActiveSelf().Value());  // hidden on start
    EXPECT_TRUE(model->Spots()[0]->IsActive().Value());
}

TEST_F(SpaceObjectTest, ManySkippedSpotsAreAllListedButOnlyTheFirstFewLoggedOneByOne) {
    std::vector<std::shared_ptr<SpotResponse>> spots;
    for (int i = 0; i < 50; ++i) spots.push_back(Spot<GltfSpotResponse>("not built"));
    auto space = KorvanSDK::LoadSpace(Space(spots));
    model = space->GetSpaceModel();
    ASSERT_TRUE(model->SkippedSpots().Value());
    // The model's list of skipped spots is complete, whatever the log leaves out.
    EXPECT_EQ(model->SkippedSpots().Value()->size(), 50u);
    // Ten spots are logged one by one, then a single line covers the rest: 10 + 1 = 11 lines, and
    // 50 - 10 = 40 in the summary.
    ASSERT_THAT(harness.errors, SizeIs(11));
    EXPECT_THAT(harness.errors[0], HasSubstr(spots[0]->Uuid.ToString()));
    EXPECT_THAT(harness.errors[10], HasSubstr("40 more spots were skipped"));
}

TEST_F(SpaceObjectTest, TwoSpacesOfTheSameDataAreIndependentAndShareTheProjectServices) {
    auto data = Space({Spot<ImageSpotResponse>("a")});
    // Both spaces are made from the very same record, so any model, container or spot kept per
    // record instead of per space would show up as equal below.
    auto one = KorvanSDK::LoadSpace(data);
    auto two = KorvanSDK::LoadSpace(data);
    auto a = one->GetSpaceModel(), b = two->GetSpaceModel();
    EXPECT_NE(a, b);
    EXPECT_NE(SpaceHarness::ContainerOf(a->SceneObject()), SpaceHarness::ContainerOf(b->SceneObject()));
    EXPECT_NE(a->Spots()[0], b->Spots()[0]);
    auto inputA = SpaceHarness::ContainerOf(a->SceneObject())->Resolve<ISpaceInputModel>();
    auto inputB = SpaceHarness::ContainerOf(b->SceneObject())->Resolve<ISpaceInputModel>();
    // Resolved through two different space containers, yet one instance: the input model is
    // shared, so a change made for one space is seen by the other.
    EXPECT_EQ(inputA, inputB);
}

TEST_F(SpaceObjectTest, PauseResumeAndResetNeedALoadedSpaceAndReachEverySpot) {
    auto space = KorvanSDK::LoadSpace(Space({Spot<ImageSpotResponse>("a")}));
    model = space->GetSpaceModel();
    // Pausing a space that is not loaded is quietly ignored; it neither throws nor is remembered
    // for later.
    space->Pause();
    EXPECT_FALSE(model->IsPaused().Value());  // not loaded yet
    EXPECT_EQ(ImageAt(0)->Calls()->pauses, 0);
    // Removes the unloaded space before a second one is made, so only one is alive for the rest of
    // the test.
    engine::Object::Destroy(engine::Ref<engine::Object>(&space->GetGameObject()));
    harness.Tick();

    LoadedSpace({Spot<ImageSpotResponse>("a"), Spot<ImageSpotResponse>("b")});
    auto a = ImageAt(0), b = ImageAt(1);
    // Bringing a new spot into the running state counts as a resume, so resumes are compared with
    // this baseline. Pauses can be checked as absolute numbers, because the space has not been
    // paused yet.
    const int resumedBefore = a->Calls()->resumes;  // new spots are brought into the space's pause state
    model->Pause().Execute();
    EXPECT_TRUE(model->IsPaused().Value());
    EXPECT_EQ(a->Calls()->pauses, 1);
    EXPECT_EQ(b->Calls()->pauses, 1);
    model->Resume().Execute();
    EXPECT_EQ(a->Calls()->resumes, resumedBefore + 1);
    EXPECT_EQ(b->Calls()->resumes, resumedBefore + 1);

    // A spot whose command cannot execute keeps its state; the others still follow.
    a->CanPause().SetValue(false);
    model->Pause().Execute();
    // a stays at one while b goes to two: a spot that refuses must not end the loop over the
    // others.
    EXPECT_EQ(a->Calls()->pauses, 1);
    EXPECT_EQ(b->Calls()->pauses, 2);

    // Spots created while the space is paused are paused within a frame.
    model->Data().SetValue(Space({Spot<ImageSpotResponse>("late")}));
    // Fetched again because the new data replaced the spots; a and b still point to the old ones.
    auto late = ImageAt(0);
    // The pause state is not applied during creation but by the next frame. For that one frame a
    // new spot in a paused space has not been paused.
    EXPECT_EQ(late->Calls()->pauses, 0);
    harness.Tick();
    EXPECT_EQ(late->Calls()->pauses, 1);
}

TEST_F(SpaceObjectTest, ResetShowsEachSpotAsOnAFreshStart) {
    auto space = LoadedSpace({Spot<ImageSpotResponse>("hidden", false), Spot<ImageSpotResponse>("shown", true)});
    auto hidden = ImageAt(0), shown = ImageAt(1);
    // Puts the spot away from its start in two ways, by showing it and by overruling its active
    // state. Reset has to undo both.
    hidden->SetActive().Execute(true);
    hidden->IsActiveSelfOverruled().SetValue(true);
    std::vector<bool> shownValues;
    const auto watch = shown->IsActiveSelf().Subscribe([&](bool value) { shownValues.push_back(value); });

    space->Reset();
    EXPECT_FALSE(hidden->IsActiveSelf().Value());
    // Empty, not false: after a reset nothing overrules the spot's own state any more.
    EXPECT_EQ(hidden->IsActiveSelfOverruled().Value(), std::nullopt);
    EXPECT_EQ(hidden->Calls()->resets, 1);
    EXPECT_EQ(shown->Calls()->resets, 1);
    // The first true is the value delivered on subscribing. Reset then adds false and true, so a
    // spot that was visible already is switched off and on again and its observers see a fresh
    // start.
    EXPECT_THAT(shownValues, ElementsAre(true, false, true));  // hidden and shown again
}

TEST_F(SpaceObjectTest, TheViewStateReachesEverySpotAndSpotsCreatedLater) {
    auto space = KorvanSDK::LoadSpace(Space({Spot<ImageSpotResponse>("a")}));
    model = space->GetSpaceModel();
    EXPECT_TRUE(space->IsPreview());
    EXPECT_TRUE(model->Spots()[0]->IsPreview().Value());

    space->SetViewState(KorvanSpace::ViewStates::Final);
    // Pins the number behind the name, so that renumbering the enum fails here.
    EXPECT_EQ(static_cast<int>(KorvanSpace::ViewStates::Final), 10);
    EXPECT_FALSE(model->IsPreview().Value());
    EXPECT_FALSE(model->Spots()[0]->IsPreview().Value());
    model->Data().SetValue(Space({Spot<ImageSpotResponse>("later")}));
    // The spot made after the change has the right view state immediately, with no frame in
    // between, unlike the pause state, which arrives a frame later.
    EXPECT_FALSE(model->Spots()[0]->IsPreview().Value());
    EXPECT_EQ(space->ViewState(), KorvanSpace::ViewStates::Final);
}

TEST_F(SpaceObjectTest, TheQueriesListAudioAndPausableSpotsAllOrActiveOnly) {
    // The three spots separate the filters. The first is active, has audio and can pause; the
    // second is active but has neither; the third has both but is hidden. Each query below must
    // therefore leave out a different set.
    LoadedSpace({Spot<ImageSpotResponse>("loud"), Spot<ImageSpotResponse>("quiet"),
                 Spot<ImageSpotResponse>("hidden loud", false)});
    ImageAt(0)->HasAudio().SetValue(true);
    ImageAt(2)->HasAudio().SetValue(true);
    ImageAt(1)->CanPause().SetValue(false);

    // The query commands return nothing themselves: the caller passes in a list and the model
    // fills it during Execute. The helper starts each query with a fresh list, so results cannot
    // mix.
    auto query = [](const rx::ReactiveCommand<std::shared_ptr<SpotModelList>>& command) {
        auto list = std::make_shared<SpotModelList>();
        command.Execute(list);
        std::vector<std::string> names;
        for (const auto& spot : *list) names.push_back(spot->AbstractResponse()->Name);
        return names;
    };
    EXPECT_THAT(query(model->GetAudioSpots()), ElementsAre("loud", "hidden loud"));
    EXPECT_THAT(query(model->GetActiveAudioSpots()), ElementsAre("loud"));
    // The hidden spot is listed because this query looks at the ability to pause, not at
    // visibility; the active variant below drops it.
    EXPECT_THAT(query(model->GetPausableSpots()), ElementsAre("loud", "hidden loud"));
    EXPECT_THAT(query(model->GetActivePausableSpots()), ElementsAre("loud"));
}

TEST_F(SpaceObjectTest, MovingTheObjectPushesThePoseAtTheEndOfTheFrameAndDisablingItDeactivatesTheSpace) {
    auto space = KorvanSDK::LoadSpace(Space({}));
    model = space->GetSpaceModel();
    // Lets the space's first frame pass, so that any initial pose push is over before counting.
    harness.Tick();
    int poses = 0;
    const auto watch = model->Pose().Subscribe([&](const SpacePose&) { ++poses; });
    // Subscribing may already have delivered the current pose, so the count starts from zero only
    // here.
    poses = 0;
    harness.Tick();
    EXPECT_EQ(poses, 0);  // an object that did not move pushes nothing

    auto& transform = space->GetTransform();
    transform.SetPosition(Vector3(1, 2, 3));
    // The object has a scale for each axis but the model only one number; (1, 2, 3) arrives as 2.
    transform.SetLocalScale(Vector3(1, 2, 3));
    harness.Tick();
    EXPECT_EQ(model->Position().Value(), Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(model->Scale().Value(), 2.0f);
    // At least one, because position and scale both changed and the number of updates for a move
    // is not fixed.
    EXPECT_GE(poses, 1);
    EXPECT_EQ(model->Pose().Value().Position, Vector3(1, 2, 3));

    EXPECT_TRUE(model->IsActive().Value());
    // Unlike a move, this reaches the model at once; no Tick is needed before the check.
    space->GetGameObject().SetActive(false);
    EXPECT_FALSE(model->IsActive().Value());
}

TEST_F(SpaceObjectTest, DestroyingTheSpaceObjectDisposesItsModelContainersAndControllersOnce) {
    auto space = LoadedSpace({Spot<ImageSpotResponse>("a"), Spot<ImageSpotResponse>("b")});
    // The containers, spots and content reference are collected first, since they can no longer be
    // looked up through the space once it is destroyed. The shared pointers keep the objects
    // readable afterwards.
    auto spaceContainer = SpaceHarness::ContainerOf(model->SceneObject());
    auto spotA = ImageAt(0), spotB = ImageAt(1);
    auto spotContainer = SpaceHarness::ContainerOf(spotA->SceneObject());
    auto content = model->SceneObject();
    int disposedSignals = 0;
    const auto watch = model->Disposed().Subscribe([&] { ++disposedSignals; });
    bool unloaded = false;
    // The event belongs to the engine's resources, not to the space, so the subscription is not
    // ended by the space's disposal. It captures a local variable and is therefore disposed by
    // hand at the end.
    auto unloading = engine::Resources::UnloadingUnusedAssets().Subscribe([&] { unloaded = true; });

    engine::Object::Destroy(engine::Ref<engine::Object>(&space->GetGameObject()));
    harness.Tick(2);
    EXPECT_TRUE(model->IsDisposed().Value());
    // Exactly one signal, and below exactly one disposal for each spot, although model, containers
    // and scene objects all go down together.
    EXPECT_EQ(disposedSignals, 1);
    // The reference turns false because its object has been destroyed, even though this variable
    // still exists.
    EXPECT_FALSE(content);
    EXPECT_TRUE(spaceContainer->IsDisposed());
    EXPECT_TRUE(spotContainer->IsDisposed());
    EXPECT_EQ(spotA->Calls()->disposals, 1);
    EXPECT_EQ(spotB->Calls()->disposals, 1);
    // A disposed spot can still be read and then reports itself inactive.
    EXPECT_FALSE(spotA->IsActive().Value());
    EXPECT_TRUE(unloaded);  // the space's late disposal unloads unused assets
    unloading->Dispose();
}

TEST_F(SpaceObjectTest, DisposingOneSpotLeavesTheOthersRunning) {
    LoadedSpace({Spot<ImageSpotResponse>("a"), Spot<ImageSpotResponse>("b")});
    auto a = ImageAt(0), b = ImageAt(1);
    // Taken before the disposal, so the test can see the object itself go away rather than ask the
    // disposed model for it.
    auto objectA = a->SceneObject();
    auto containerB = SpaceHarness::ContainerOf(b->SceneObject());
    a->Dispose();
    harness.Tick();
    EXPECT_FALSE(objectA);  // its template instance left the scene
    EXPECT_FALSE(containerB->IsDisposed());
    // The space is still loaded and can pause with one spot gone: the command has to get past the
    // disposed one and reach b.
    model->Pause().Execute();
    EXPECT_EQ(b->Calls()->pauses, 1);
}
