// Loading a space record: spot creation, load states, progress, errors, cancellation, auto-load and
// the runtime shader gate, on the stepped clock.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/data/GltfSpotResponse.h"
#include "core/data/ImageSpotResponse.h"
#include "core/data/UnknownSpotResponse.h"
#include "core/data/BlocksSpotResponse.h"
#include "core/data/VideoSpotResponse.h"
#include "sdk/tests/SpaceHarness.h"
#include "core/assets/IRuntimeShaders.h"
#include "platform/testing/LoopbackServer.h"
#include "core/tests/space/TestSpots.h"

using namespace korvan;
using namespace korvan::testing;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::SizeIs;

namespace {

using ImageSpot = DrivenSpotModel<ImageSpotResponse>;
using GltfSpot = DrivenSpotModel<GltfSpotResponse>;

// Covers the spot types the tests here open, plus unknown and blocks. The driven spots do not
// finish on their own: each test moves their state and progress by hand, mostly through Finish, so
// it decides in which frame a spot ends. The video template stays unset because no test here opens
// a video spot.
std::shared_ptr<SpotTemplates> DrivenTemplates() {
    auto templates = std::make_shared<SpotTemplates>();
    templates->ImageSpotTemplate = DrivenSpotTemplate<ImageSpotResponse>();
    templates->GltfSpotTemplate = DrivenSpotTemplate<GltfSpotResponse>();
    templates->UnknownSpotTemplate = DrivenSpotTemplate<UnknownSpotResponse>();
    templates->BlocksSpotTemplate = DrivenSpotTemplate<BlocksSpotResponse>();
    return templates;
}

// Ends a spot's load as the test wants it: with an error the spot becomes Failed and keeps the
// progress it had, without one it goes to full progress and Loaded. It only sets the spot's
// values; the space takes them in on a later Tick.
void Finish(const std::shared_ptr<ISpotModel>& spot, std::exception_ptr error = nullptr) {
    if (error) {
        // The error goes in before the state, so whoever reacts to Failed finds it already set.
        // The success branch keeps the same order with progress and Loaded.
        spot->LoadError().SetValue(error);
        spot->LoadState().SetValue(LoadStates::Failed);
    } else {
        spot->LoadProgress().SetValue(1.0f);
        spot->LoadState().SetValue(LoadStates::Loaded);
    }
}

std::string Message(const std::exception_ptr& error) { return Log::Describe(error); }

class SpaceLoadingTest : public ::testing::Test {
protected:
    // Shader settings and backend have to come in through the constructor, because the harness
    // installs and initializes the project container while it is being constructed; changing them
    // in a test body would be too late for that.
    explicit SpaceLoadingTest(RuntimeShadersSettings shaders = SpaceHarness::LocalShaders(),
                              std::shared_ptr<BackendSettings> backend = nullptr)
        : harness(DrivenTemplates(), shaders, std::move(backend)) {}

    // Builds the space and subscribes to its events before anything can load, so the first start
    // event is counted too. It does not call Load. The lists and counters add up over every load
    // of the test, which is why a test with two loads expects two start events.
    engine::Ref<KorvanSpace> Open(std::vector<std::shared_ptr<SpotResponse>> spots) {
        auto space = KorvanSDK::LoadSpace(Space(std::move(spots)));
        model = space->GetSpaceModel();
        space->OnLoadProgress().Subscribe([this](const KorvanSpace::LoadProgressEventArgs& e) {
            progressEvents.push_back(e.Progress);
        });
        space->OnLoadFailed().Subscribe([this](const KorvanSpace::LoadFailedEventArgs& e) {
            failedEvents.push_back(e.Exceptions);
        });
        space->OnLoadStart().Subscribe([this] { ++startEvents; });
        space->OnLoadComplete().Subscribe([this] { ++completeEvents; });
        return space;
    }
    // Reads the model's current list on each call, so after the data is replaced index 0 is the
    // new spot. Open must have run first, since it sets the model.
    std::shared_ptr<ISpotModel> SpotAt(int index) const { return model->Spots()[index]; }

    SpaceHarness harness;
    std::shared_ptr<SpaceModel> model;
    std::vector<float> progressEvents;
    std::vector<std::vector<std::exception_ptr>> failedEvents;
    int startEvents = 0, completeEvents = 0;
};

// A backend whose shader list is answered as each test scripts it; it exists before the harness.
struct ShaderListServer {
    // The server member is declared before the backend settings and so exists first; its address
    // is only known from then on. The settings end in /api, which is why the scripted path is
    // /api/Shaders.
    ShaderListServer() : backend(std::make_shared<BackendSettings>()) { backend->Uri = server.Url("/api"); }
    LoopbackServer server;
    std::shared_ptr<BackendSettings> backend;
    static constexpr const char* kShadersPath = "/api/Shaders";
};

// The order of the bases matters. ShaderListServer is constructed first, so the backend settings
// exist when they are handed to the SpaceLoadingTest constructor, and it is destroyed last, so the
// server outlives the harness that talks to it.
class BackendShadersTest : public ShaderListServer, public SpaceLoadingTest {
protected:
    // Default shader settings ask the backend for the list; LocalShaders, used by the plain
    // fixture, switches that off.
    BackendShadersTest() : SpaceLoadingTest(RuntimeShadersSettings{}, backend) {}
};

}  // namespace

TEST_F(SpaceLoadingTest, ASpaceWithoutSpotsLoadsOneFrameAfterLoadWithFullProgress) {
    auto space = Open({});
    EXPECT_EQ(space->Title(), "Test space");
    // The state becomes Loading and the start event is raised inside Load itself, with no frame in
    // between. That is what makes the second call return false.
    EXPECT_TRUE(space->Load());
    EXPECT_FALSE(space->Load());  // already loading
    EXPECT_EQ(model->LoadState().Value(), LoadStates::Loading);
    EXPECT_EQ(startEvents, 1);

    harness.Tick();
    EXPECT_EQ(model->LoadState().Value(), LoadStates::Loaded);
    EXPECT_FLOAT_EQ(model->LoadProgress().Value(), 1.0f);
    EXPECT_EQ(completeEvents, 1);
    EXPECT_FALSE(space->Load());  // a loaded space does not load again
    // With no spots there is no average to take, yet the space reports full progress, and just
    // once.
    EXPECT_THAT(progressEvents, ElementsAre(1.0f));
}

TEST_F(SpaceLoadingTest, ProgressIsTheAverageOfTheSpotsTakenAtMostOnceAFrame) {
    auto space = Open({Spot<ImageSpotResponse>("a"), Spot<ImageSpotResponse>("b")});
    ASSERT_EQ(model->Spots().Count(), 2);
    space->Load();
    harness.Tick();  // the gate lets the load through: both spots are loading
    EXPECT_EQ(SpotAt(0)->LoadState().Value(), LoadStates::Loading);

    // Three changes within one frame: the 0.2 is overwritten by 0.5 before the next sample, so no
    // progress event ever shows it.
    SpotAt(0)->LoadProgress().SetValue(0.2f);
    SpotAt(0)->LoadProgress().SetValue(0.5f);
    SpotAt(1)->LoadProgress().SetValue(1.0f);
    EXPECT_TRUE(progressEvents.empty());  // nothing before the frame's sample
    harness.Tick();
    // The sample takes the latest value of each spot: (0.5 + 1.0) / 2 = 0.75.
    EXPECT_FLOAT_EQ(model->LoadProgress().Value(), 0.75f);
    EXPECT_THAT(progressEvents, ElementsAre(0.75f));  // one value for the three changes
    harness.Tick(3);
    EXPECT_THAT(progressEvents, ElementsAre(0.75f));  // no change, nothing new

    Finish(SpotAt(0));
    Finish(SpotAt(1));
    harness.Tick();
    EXPECT_EQ(model->LoadState().Value(), LoadStates::Loaded);
    // The frame that completes the load ends the progress watch before it samples; a loaded
    // space still reports itself complete.
    EXPECT_FLOAT_EQ(model->LoadProgress().Value(), 1.0f);
}

// Guards against counting finished spots as they come in: the space has to look at where each spot
// stands now, because a spot can leave Failed again while the same load is running.
TEST_F(SpaceLoadingTest, ASpotThatGoesBackWithinALoadCountsWithItsLatestStateAndProgressOnly) {
    auto space = Open({Spot<ImageSpotResponse>("a"), Spot<ImageSpotResponse>("b")});
    space->Load();
    harness.Tick();

    SpotAt(0)->LoadProgress().SetValue(1.0f);
    SpotAt(0)->LoadState().SetValue(LoadStates::Failed);
    harness.Tick();
    EXPECT_EQ(model->LoadState().Value(), LoadStates::Loading);  // b has not finished
    // A failed spot still counts with the progress it reached: (1.0 + 0.0) / 2 = 0.5.
    EXPECT_FLOAT_EQ(model->LoadProgress().Value(), 0.5f);

    // a starts over: its failure and its progress no longer count.
    SpotAt(0)->LoadState().SetValue(LoadStates::Loading);
    SpotAt(0)->LoadProgress().SetValue(0.25f);
    harness.Tick();
    // Only the latest value of a counts: (0.25 + 0.0) / 2 = 0.125. Had its earlier 1.0 been kept
    // as a maximum, this would still be 0.5.
    EXPECT_FLOAT_EQ(model->LoadProgress().Value(), 0.125f);

    Finish(SpotAt(1));
    harness.Tick();
    // b is finished and a has been finished once, but a is Loading at this moment, so the load
    // must stay open. A plain count of finish events would have reached two here.
    EXPECT_EQ(model->LoadState().Value(), LoadStates::Loading);  // a is loading again
    Finish(SpotAt(0));
    harness.Tick();
    EXPECT_EQ(model->LoadState().Value(), LoadStates::Loaded);
    // Null, not an empty list: a load that ends Loaded has no error list at all, even though one
    // of its spots was Failed on the way.
    EXPECT_EQ(model->LoadErrors().Value(), nullptr);
}

TEST_F(SpaceLoadingTest, AFailedSpotFailsTheSpaceWithTheCollectedErrorsOnceEverySpotHasFinished) {
    auto space = Open({Spot<ImageSpotResponse>("a"), Spot<ImageSpotResponse>("b"), Spot<ImageSpotResponse>("c")});
    space->Load();
    harness.Tick();
    const auto failure = std::make_exception_ptr(std::runtime_error("image missing"));
    // b fails while a and c are still loading. The failure neither stops them nor ends the space's
    // load; it is held back until the last spot has finished.
    Finish(SpotAt(1), failure);
    Finish(SpotAt(0));
    harness.Tick(2);
    EXPECT_EQ(model->LoadState().Value(), LoadStates::Loading);  // c is still loading
    EXPECT_TRUE(failedEvents.empty());

    Finish(SpotAt(2));
    harness.Tick();
    EXPECT_EQ(model->LoadState().Value(), LoadStates::Failed);
    ASSERT_TRUE(model->LoadErrors().Value());
    // Only b set an error, so the list has one entry although three spots took part.
    ASSERT_THAT(*model->LoadErrors().Value(), SizeIs(1));
    EXPECT_EQ(Message(model->LoadErrors().Value()->front()), "image missing");
    ASSERT_THAT(failedEvents, SizeIs(1));
    ASSERT_THAT(failedEvents[0], SizeIs(1));  // the event carries the errors

    // A new load loads only the failed spot again; the loaded ones stay loaded.
    EXPECT_TRUE(space->Load());
    EXPECT_EQ(startEvents, 2);
    harness.Tick();
    EXPECT_EQ(SpotAt(0)->LoadState().Value(), LoadStates::Loaded);
    // The retry moves b from Failed back to Loading, while a, checked above, is left alone.
    // Finishing b is therefore enough to complete the second load.
    EXPECT_EQ(SpotAt(1)->LoadState().Value(), LoadStates::Loading);
    Finish(SpotAt(1));
    harness.Tick();
    EXPECT_EQ(model->LoadState().Value(), LoadStates::Loaded);
    // The errors of the first load are gone once the second succeeds.
    EXPECT_EQ(model->LoadErrors().Value(), nullptr);
    // One completion for two starts: the first load ended with the failed event instead.
    EXPECT_EQ(completeEvents, 1);
}

TEST_F(SpaceLoadingTest, ASpotThatFailsWithoutAnErrorFailsTheSpaceWithAnEmptyErrorList) {
    auto space = Open({Spot<ImageSpotResponse>("a")});
    space->Load();
    harness.Tick();
    // Set directly, because Finish without an error would mark the spot Loaded.
    SpotAt(0)->LoadState().SetValue(LoadStates::Failed);
    harness.Tick();
    EXPECT_EQ(model->LoadState().Value(), LoadStates::Failed);
    // The list exists but is empty. Readers must not take "no errors" for "not failed": null goes
    // with a load that did not fail, an empty list with a failure nobody explained.
    ASSERT_TRUE(model->LoadErrors().Value());
    EXPECT_TRUE(model->LoadErrors().Value()->empty());
}

TEST_F(SpaceLoadingTest, ChangingTheDataCancelsARunningLoad) {
    auto space = Open({Spot<ImageSpotResponse>("a")});
    space->Load();
    harness.Tick();
    SpotAt(0)->LoadProgress().SetValue(0.5f);
    harness.Tick();
    EXPECT_FLOAT_EQ(model->LoadProgress().Value(), 0.5f);

    // Replacing the data takes effect within this call: the spots are rebuilt and state, progress
    // and errors are back at their initial values before any frame runs.
    model->Data().SetValue(Space({Spot<ImageSpotResponse>("new")}));
    EXPECT_EQ(model->LoadState().Value(), LoadStates::None);
    EXPECT_FLOAT_EQ(model->LoadProgress().Value(), 0.0f);
    EXPECT_EQ(model->LoadErrors().Value(), nullptr);
    ASSERT_EQ(model->Spots().Count(), 1);
    EXPECT_EQ(SpotAt(0)->AbstractResponse()->Name, "new");
    // Several frames, so that a watch left over from the old load would have had time to write its
    // state or progress into the model.
    harness.Tick(3);
    EXPECT_EQ(model->LoadState().Value(), LoadStates::None);  // the old load's watches are gone
    EXPECT_EQ(SpotAt(0)->LoadState().Value(), LoadStates::None);

    // A load whose data changes before its gate opens never starts its spots.
    space->Load();
    // Load has already set the space to Loading, but spots are started only by a later frame. The
    // data changes in that gap, and the pending start must be dropped rather than applied to the
    // new spots.
    model->Data().SetValue(Space({Spot<ImageSpotResponse>("newer")}));
    harness.Tick(2);
    EXPECT_EQ(model->LoadState().Value(), LoadStates::None);
    EXPECT_EQ(AsDriven<ImageSpotResponse>(SpotAt(0))->Calls()->loads, 0);
}

TEST_F(SpaceLoadingTest, AutoLoadStartsOneFrameLaterAndDoesNotRestartAFailedLoad) {
    Open({Spot<ImageSpotResponse>("a")});
    model->AutoLoad().SetValue(true);
    EXPECT_EQ(model->LoadState().Value(), LoadStates::None);
    harness.Tick();
    EXPECT_EQ(model->LoadState().Value(), LoadStates::Loading);
    // Gives the load that has just begun another frame before the spot is failed.
    harness.Tick();
    Finish(SpotAt(0), std::make_exception_ptr(std::runtime_error("broken")));
    // Auto-load is still on and a failed space may be loaded again by hand, so nothing but
    // auto-load's own restraint keeps the start count at one over these frames.
    harness.Tick(3);
    EXPECT_EQ(model->LoadState().Value(), LoadStates::Failed);
    EXPECT_EQ(startEvents, 1);
}

TEST_F(SpaceLoadingTest, WithoutABackendListTheShadersAreReadyAtOnce) {
    auto space = Open({Spot<GltfSpotResponse>("model")});
    // Ready before the first Tick, so the glTF spot below starts after a single frame, unlike in
    // the backend tests.
    EXPECT_EQ(harness.Project().Resolve<IRuntimeShaders>()->State().Value(), RuntimeShadersStates::Ready);
    space->Load();
    harness.Tick();
    EXPECT_EQ(SpotAt(0)->LoadState().Value(), LoadStates::Loading);
}

TEST_F(BackendShadersTest, SpotsNeedingShadersWaitForTheBackendListToBeLoaded) {
    // The delay keeps the answer out for the first frame, so that Initializing and the waiting
    // spot can be observed.
    server.On("GET", kShadersPath).Delay(std::chrono::milliseconds(300)).Reply(200, R"({"shaders":[]})", "application/json");
    auto space = Open({Spot<GltfSpotResponse>("model")});
    auto shaders = harness.Project().Resolve<IRuntimeShaders>();
    space->Load();
    harness.Tick();
    EXPECT_EQ(shaders->State().Value(), RuntimeShadersStates::Initializing);
    // The space's load has begun, yet the spot has not been touched: the wait happens before the
    // spots start, not inside them.
    EXPECT_EQ(SpotAt(0)->LoadState().Value(), LoadStates::None);
    ASSERT_TRUE(harness.runtime.RunUntil([&] { return shaders->State().Value() == RuntimeShadersStates::Ready; }));
    // Ready alone does not start the spots; the waiting load notices it in a following frame.
    harness.Tick();
    EXPECT_EQ(SpotAt(0)->LoadState().Value(), LoadStates::Loading);
    Finish(SpotAt(0));
    harness.Tick();
    EXPECT_EQ(model->LoadState().Value(), LoadStates::Loaded);
    // The load waited for the request that was already needed for start-up and did not send a
    // second one.
    EXPECT_EQ(server.Requests("GET", kShadersPath).size(), 1u);
}

TEST_F(BackendShadersTest, AShaderListFailureFailsTheLoadWithThatErrorAndALaterLoadTriesAgain) {
    server.On("GET", kShadersPath).Reply(404, R"({"status":404,"title":"No shaders here"})", "application/json");
    auto space = Open({Spot<GltfSpotResponse>("model"), Spot<ImageSpotResponse>("image")});
    auto shaders = harness.Project().Resolve<IRuntimeShaders>();
    // Lets the first request fail before any load, so the load below begins with shaders that are
    // already in the failed state.
    ASSERT_TRUE(harness.runtime.RunUntil(
        [&] { return shaders->State().Value() == RuntimeShadersStates::InitializeFailed; }));
    space->Load();
    ASSERT_TRUE(harness.runtime.RunUntil([&] { return model->LoadState().Value() == LoadStates::Failed; }));
    ASSERT_TRUE(model->LoadErrors().Value());
    ASSERT_THAT(*model->LoadErrors().Value(), SizeIs(1));
    // The title in the error response's JSON body has to find its way into the message of the load
    // error.
    EXPECT_THAT(Message(model->LoadErrors().Value()->front()), HasSubstr("No shaders here"));
    EXPECT_EQ(SpotAt(0)->LoadState().Value(), LoadStates::None);  // no spot was started
    // Remembered only as a baseline. The check below asks for more requests than this, not for an
    // exact number.
    const auto asked = server.Requests("GET", kShadersPath).size();

    EXPECT_TRUE(space->Load());
    EXPECT_EQ(model->LoadState().Value(), LoadStates::Loading);
    ASSERT_TRUE(harness.runtime.RunUntil([&] { return model->LoadState().Value() == LoadStates::Failed; }));
    EXPECT_GT(server.Requests("GET", kShadersPath).size(), asked);  // tried again, failed again
    ASSERT_THAT(failedEvents, SizeIs(2));
    // The second failure carries one error, not two: errors do not pile up from one load to the
    // next.
    EXPECT_THAT(failedEvents[1], SizeIs(1));
}

TEST_F(BackendShadersTest, SpotsWithoutShaderNeedsLoadWhateverTheShaders) {
    // The list request is answered with a failure and no body. The space still loads, since none
    // of its spots asks for shaders.
    server.On("GET", kShadersPath).Reply(404);
    auto space = Open({Spot<ImageSpotResponse>("image")});
    space->Load();
    harness.Tick();
    Finish(SpotAt(0));
    harness.Tick();
    EXPECT_EQ(model->LoadState().Value(), LoadStates::Loaded);
}
