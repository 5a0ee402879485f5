// Video spots in a whole space through the SDK: load on the first frame, on a player error or
// after the time limit; the picture's size and colours; pause, clicks; states across spaces.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "core/data/VideoSpotResponse.h"
#include "core/tests/space/TestSpots.h"
#include "platform/media/tests/VideoTestClip.h"
#include "platform/testing/LoopbackServer.h"
#include "sdk/BuiltInSpotTemplates.h"
#include "sdk/tests/SpaceHarness.h"
#include "spots/video/IVideoPlayer.h"
#include "spots/video/VideoSpot.h"

using namespace korvan;
using namespace korvan::testing;
using namespace korvan::media::testing;

namespace {

// Each test has its own harness, temp folder and spaces. It builds data with Record, loads it with
// Open and then runs frames until the spot reaches the state under test, because loading and
// playback need running frames.
class VideoSpotTest : public ::testing::Test {
protected:
    VideoSpotTest() : harness(BuiltInSpotTemplates()) {}

    // Records made in one test share the fixture's uuid until the test assigns a new one, so two
    // of them describe the same spot.
    std::shared_ptr<VideoSpotResponse> Record(const std::string& url, float width = 160, float height = 0) {
        auto record = std::make_shared<VideoSpotResponse>();
        record->Uuid = uuid;
        record->VideoUrl = url;
        record->WidthInCm = width;
        record->HeightInCm = height;
        record->ShowOnStart = true;
        return record;
    }
    // Returns while the video may still be loading. EXPECT is used because gtest's ASSERT macros
    // return without a value and do not compile in a function that returns one.
    std::shared_ptr<VideoSpotModel> Open(std::shared_ptr<VideoSpotResponse> record) {
        auto space = KorvanSDK::LoadSpace(korvan::testing::Space({record}));
        spaces.push_back(space);
        space->SetViewState(KorvanSpace::ViewStates::Final);
        space->Load();
        harness.Tick();  // the space lets the load through to its spots
        auto spot = std::dynamic_pointer_cast<VideoSpotModel>(space->GetSpaceModel()->Spots()[0]);
        EXPECT_TRUE(spot);
        return spot;
    }
    static engine::Ref<VideoSpotView> View(const VideoSpotModel& spot) {
        return spot.SceneObject()->GetComponent<VideoSpotView>();
    }
    static std::shared_ptr<render::Texture2D> Picture(const VideoSpotModel& spot) {
        return std::dynamic_pointer_cast<render::Texture2D>(spot.Texture().Value());
    }
    bool Until(const std::function<bool()>& condition) { return harness.runtime.RunUntil(condition); }

    // Members are destroyed in reverse order: the space references go first, then the temp folder,
    // and the harness with its runtime last.
    SpaceHarness harness;
    TempFolder folder;
    Guid uuid = Guid::NewGuid();
    std::vector<engine::Ref<KorvanSpace>> spaces;
};

TEST_F(VideoSpotTest, LoadsOnItsFirstFrameThenPlaysOnThePictureSizedToTheVideo) {
    auto record = Record(WriteRgbClip(folder, "rgb.mp4", 64, 48));
    record->Caption = "Below";
    auto spot = Open(record);
    auto view = View(*spot);
    EXPECT_FALSE(view->Header->ActiveSelf()) << "an empty header is hidden";
    EXPECT_TRUE(view->Caption->ActiveSelf());
    // Waits for the end of Loading, not for Loaded, so another outcome fails at the next check and
    // shows the actual state.
    ASSERT_TRUE(Until([&] { return spot->LoadState().Value() != LoadStates::Loading; }));
    EXPECT_EQ(spot->LoadState().Value(), LoadStates::Loaded);
    EXPECT_EQ(spot->LoadProgress().Value(), 1.0f);
    ASSERT_TRUE(Picture(*spot));
    EXPECT_EQ(view->Image->GetMaterial()->GetMainTexture(), spot->Texture().Value());
    EXPECT_TRUE(view->Image->Enabled());
    // 160 cm gives x = 1.6 m. The clip is 64 by 48, so y = 1.6 * 48 / 64 = 1.2 m, which the scale
    // string shows as 160x120cm.
    const Vector3 size = view->Image->GetTransform().LocalScale();
    EXPECT_FLOAT_EQ(size.x, 1.6f);
    EXPECT_FLOAT_EQ(size.y, 1.2f) << "a height of 0 follows the video's aspect";
    std::string scale;
    spot->GetScaleString().Execute([&](std::string text) { scale = std::move(text); });
    EXPECT_EQ(scale, "160x120cm");

    // A shown, loaded spot plays: the picture turns green in its second half second.
    ASSERT_TRUE(Until([&] { return spot->Time().Get() >= 0.65; }));
    // 0.65 s lies 0.15 s past the change to green, which leaves room for a picture that trails the
    // reported time a little.
    EXPECT_TRUE(NearColour(*Picture(*spot), 10, 10, kGreen));
    EXPECT_NEAR(spot->Length().Get(), 1.5, 0.05);
    EXPECT_EQ(spot->LoadError().Value(), nullptr);
}

TEST_F(VideoSpotTest, PlayerErrorsAndTheTimeLimitEndLoadedWithoutAPicture) {
    {
        std::ofstream(folder.File("notes.mp4")) << "not a video";
    }
    LoopbackServer server;
    // Answers one byte every second: the player never gets far enough to prepare.
    server.On("GET", "/slow.mp4").Reply(200, std::string(4096, 'x'), "video/mp4").SlowBody(1, std::chrono::seconds(1));

    auto broken = Open(Record(folder.File("notes.mp4")));
    ASSERT_TRUE(Until([&] { return broken->LoadState().Value() != LoadStates::Loading; }));
    EXPECT_EQ(broken->LoadState().Value(), LoadStates::Loaded);
    EXPECT_EQ(broken->LoadProgress().Value(), 1.0f);
    // The player's failure does not become a load error: the spot counts as loaded and the missing
    // texture is what shows it.
    EXPECT_EQ(broken->LoadError().Value(), nullptr);
    EXPECT_FALSE(broken->Texture().Value());
    EXPECT_FALSE(View(*broken)->Image->Enabled()) << "a spot without a picture stays hidden";
    // A clip of no length: no division by it, and jumps are ignored.
    EXPECT_EQ(broken->Length().Get(), 0.0);
    EXPECT_EQ(broken->TimeProgress().Get(), 0.0);
    // Jumps by fraction (TimeProgress, SetTime) and by seconds (Time) must neither move the
    // position nor leave the seeking mark set.
    broken->TimeProgress().Set(0.5);
    broken->Time().Set(3);
    broken->SetTime().Execute(0.5f);
    EXPECT_EQ(broken->Time().Get(), 0.0);
    EXPECT_FALSE(broken->IsSeeking().Get());

    // The broken spot is still open, so this one needs its own uuid to be a different spot.
    uuid = Guid::NewGuid();
    auto slow = Open(Record(server.Url("/slow.mp4")));
    // Half the progress after 10 s means a limit of 20 s; the later 10.1 s bring the total to 20.1
    // s, just past it.
    harness.runtime.TickSeconds(10);
    EXPECT_EQ(slow->LoadState().Value(), LoadStates::Loading);
    EXPECT_NEAR(slow->LoadProgress().Value(), 0.5f, 0.02f) << "progress follows the time limit";
    harness.runtime.TickSeconds(10.1);
    EXPECT_EQ(slow->LoadState().Value(), LoadStates::Loaded);
    EXPECT_EQ(slow->LoadProgress().Value(), 1.0f);
    EXPECT_FALSE(slow->Texture().Value());
}

TEST_F(VideoSpotTest, SpacePauseAndLocalPauseHoldTheVideoIndependently) {
    auto spot = Open(Record(WriteRgbClip(folder)));
    ASSERT_TRUE(Until([&] { return spot->Time().Get() > 0.1; }));

    // Both pauses are set and only the space's is lifted; IsVideoPaused must stay true while
    // either one holds.
    spot->PauseVideo().Execute();
    spot->Pause().Execute();
    spot->Resume().Execute();
    EXPECT_TRUE(spot->IsVideoPaused().Value()) << "a space resume keeps a local pause";
    const double held = spot->Time().Get();
    harness.runtime.TickSeconds(0.3);
    EXPECT_EQ(spot->Time().Get(), held);

    spot->Pause().Execute();
    spot->ResumeVideo().Execute();
    EXPECT_TRUE(spot->IsPaused().Value());
    EXPECT_TRUE(spot->IsVideoPaused().Value()) << "a local resume keeps a space pause";
    spot->Resume().Execute();
    EXPECT_FALSE(spot->IsVideoPaused().Value());
    ASSERT_TRUE(Until([&] { return spot->Time().Get() > held; }));

    // Seeking through the model: clamped, and marked until the position moves on.
    spot->Time().Set(-5);
    EXPECT_EQ(spot->Time().Get(), 0.0);
    EXPECT_TRUE(spot->IsSeeking().Get());
    // The mark of the first seek has to clear here, or the last check could not tell whether
    // SetTime had set it.
    ASSERT_TRUE(Until([&] { return !spot->IsSeeking().Get(); }));
    spot->SetTime().Execute(0.5f);
    // SetTime takes a fraction of the length: 0.5 * 1.5 s = 0.75 s.
    EXPECT_NEAR(spot->Time().Get(), 0.75, 0.05);
    EXPECT_FALSE(spot->IsSeeking().Get()) << "SetTime does not mark seeking";
}

TEST_F(VideoSpotTest, ALeavingSpotIsPausedAndRewound) {
    auto spot = Open(Record(WriteRgbClip(folder)));
    ASSERT_TRUE(Until([&] { return spot->Time().Get() > 0.3; }));
    int changes = 0;
    // Subscribed once the video plays, so the count covers what leaving causes: pause and rewind
    // together give one signal.
    auto counting = spot->StateChanged().Subscribe([&] { ++changes; });
    spot->IsActiveSelf().SetValue(false);
    harness.Tick(2);
    auto player = harness.ContainerOf(spot->SceneObject())->Resolve<IVideoPlayer>();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->Time(), 0.0);
    EXPECT_EQ(changes, 1);
    // The handler refers to the local counter, so it must end before that goes out of scope; the
    // spot lives on in the fixture's space.
    counting->Dispose();
}

TEST_F(VideoSpotTest, AStateCarriesThePositionToAnotherSpaceWithTheTimeItWaited) {
    const std::string clip = WriteRgbClip(folder);
    auto first = Open(Record(clip));
    auto second = Open(Record(clip));
    ASSERT_TRUE(Until([&] {
        return first->Time().Get() >= 0.3 && second->LoadState().Value() == LoadStates::Loaded;
    }));
    // Holds the position still, so the state and the later Time() reading can agree within 1e-4.
    first->PauseVideo().Execute();
    auto result = std::make_shared<SpotStateResult>();
    first->GetState().Execute(result);
    auto state = std::dynamic_pointer_cast<VideoSpotState>(result->Value());
    ASSERT_TRUE(state);
    EXPECT_FALSE(state->IsPlaying);
    EXPECT_NEAR(state->Time * 1.5, first->Time().Get(), 1e-4);

    // Received 0.4 s ago, playing: the other space lands 0.4 s further on.
    state->IsPlaying = true;
    state->Time = 0.2f;
    state->Timestamp = SpotStateClockNow() - std::chrono::milliseconds(400);
    second->SetState().Execute(SpotSetStateArgs(state, SetStateOptions{.UseCorrectedTimes = true}));
    // The state's Time is a fraction: 0.2 * 1.5 s = 0.3 s, and the 0.4 s of waiting make 0.7 s.
    EXPECT_NEAR(second->Time().Get(), 0.7, 0.02);
    auto player = harness.ContainerOf(second->SceneObject())->Resolve<IVideoPlayer>();
    EXPECT_TRUE(player->IsPlaying());
    ASSERT_TRUE(Until([&] { return second->Time().Get() > 0.75; }));
    EXPECT_TRUE(NearColour(*Picture(*second), 10, 10, kGreen));
}

}  // namespace
