// Playing the downloaded copy of a video: the named copy beside the stored file, its removal, a
// leftover from an earlier run, and pausing and resuming through a fresh preparation.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/GameObject.h"
#include "platform/media/tests/VideoTestClip.h"
#include "sdk/BuiltInSpotTemplates.h"
#include "sdk/tests/SpaceHarness.h"
#include "spots/assets/DownloadedVideoPlayerDecorator.h"
#include "spots/video/EngineVideoPlayer.h"
#include "spots/video/VideoPlayerExtensions.h"

using namespace korvan;
using namespace korvan::testing;
using namespace korvan::media::testing;
namespace fs = std::filesystem;

namespace {

class DownloadedVideoTest : public ::testing::Test {
protected:
    DownloadedVideoTest() : harness(BuiltInSpotTemplates()) {
        local = harness.Project().Resolve<LocalAssetsDownloaders>();
        // Downloaded copies are stored without an extension.
        fs::rename(WriteRgbClip(folder), stored);
        // The player sits on an object of its own, without a spot around it, so the decorator is
        // tested alone. Before `::` the name `engine` means the namespace, even though a member
        // has the same name.
        engine = engine::GameObject::Create("Video")->AddComponent<media::VideoPlayer>();
    }
    // Takes back the space uuid that a test may have set, so the next one starts without it; the
    // online test relies on that.
    ~DownloadedVideoTest() override { local->SetSpaceUuid(Guid()); }

    // Each call wraps the same engine player anew. The shared lifetime is handed over so that a
    // test can end it and see the named copy removed.
    std::shared_ptr<DownloadedVideoPlayerDecorator> Decorator() {
        return std::make_shared<DownloadedVideoPlayerDecorator>(std::make_shared<EngineVideoPlayer>(engine), local,
                                                                lifetime);
    }
    bool Until(const std::function<bool()>& condition) { return harness.runtime.RunUntil(condition); }

    SpaceHarness harness;
    TempFolder folder;
    // Built from `folder`, so it must be declared after it. The constructor body then finds the
    // path ready when it renames the clip.
    std::string stored = folder.File("0123abcd");
    std::shared_ptr<LocalAssetsDownloaders> local;
    engine::Ref<media::VideoPlayer> engine;
    std::shared_ptr<SerialDisposable> lifetime = std::make_shared<SerialDisposable>();
};

TEST_F(DownloadedVideoTest, ThePlayerReadsTheCopyUnderANamedLinkAndTheStoredFileNeverMoves) {
    {
        // The inner block closes the stream, so the leftover is fully written before the player
        // looks at the folder.
        std::ofstream leftover(stored + ".mp4");  // from a run that stopped before cleaning up
        leftover << "stale";
    }
    // Setting a space uuid is what turns the copying on; without it the decorator passes the
    // address straight through, as the last test shows.
    local->SetSpaceUuid(Guid::NewGuid());
    auto player = Decorator();
    // The query is dropped to find the file on disk, while Url() still reports the address exactly
    // as it was set.
    player->SetUrl(stored + "?token=1");
    EXPECT_EQ(player->Url(), stored + "?token=1");
    EXPECT_EQ(engine->Url(), stored + ".mp4") << "a type that is not known plays as mp4";
    EXPECT_TRUE(fs::exists(stored)) << "the stored file keeps its name while it plays";
    // The leftover held five bytes, so a size equal to the stored file's shows that its content
    // was replaced.
    EXPECT_EQ(fs::file_size(stored + ".mp4"), fs::file_size(stored)) << "the leftover was replaced";
    EXPECT_TRUE(player->CanSetTime()) << "even before preparation";

    std::shared_ptr<render::Texture> shown;
    auto prepared = player->PrepareCompleted().Subscribe([&](const std::shared_ptr<render::Texture>& t) { shown = t; });
    player->Prepare();
    ASSERT_TRUE(Until([&] { return shown != nullptr; }));
    EXPECT_TRUE(player->IsPrepared());
    EXPECT_FALSE(player->IsPlaying());

    // Ending the lifetime deletes the named copy and leaves the stored download in place for the
    // next use.
    lifetime->Dispose();  // the spot's installer object goes
    EXPECT_FALSE(fs::exists(stored + ".mp4"));
    EXPECT_TRUE(fs::exists(stored));
    prepared->Dispose();
}

TEST_F(DownloadedVideoTest, PausingShowsAStillFrameAndPlayingPreparesAgainAtTheSamePosition) {
    local->SetSpaceUuid(Guid::NewGuid());
    auto player = Decorator();
    player->SetUrl(stored);
    std::vector<std::shared_ptr<render::Texture>> shown;
    auto prepared = player->PrepareCompleted().Subscribe([&](const std::shared_ptr<render::Texture>& t) { shown.push_back(t); });
    VideoPlayerExtensions::SetIsPlaying(*player, true);
    ASSERT_TRUE(Until([&] { return player->IsPlaying(); }));
    // The moment of the pause matters, because the still frame is later expected to show the
    // clip's green part.
    ASSERT_TRUE(Until([&] { return player->Time() >= 0.7; }));

    player->Pause();
    const double paused = player->Time();
    EXPECT_FALSE(engine->IsPrepared()) << "the decoder is stopped while paused";
    // The still frame arrives through the same PrepareCompleted event as the first prepared
    // texture, so a listener receives at least two textures and shows the latest.
    ASSERT_GE(shown.size(), 2u);
    auto still = std::dynamic_pointer_cast<render::Texture2D>(shown.back());
    ASSERT_TRUE(still);
    // The still is a texture of its own, so it does not depend on the decoder, which is stopped by
    // now.
    EXPECT_NE(still, engine->Texture());
    EXPECT_TRUE(NearColour(*still, 5, 5, kGreen));
    harness.runtime.TickSeconds(0.2);
    // The times are compared exactly because the paused position is a remembered number and must
    // not drift while time passes.
    EXPECT_EQ(player->Time(), paused);

    player->Play();
    EXPECT_EQ(player->Time(), paused) << "the remembered position while it prepares";
    // Playback counts as resumed once the time has moved past the remembered position; the bound
    // below then rules out a jump ahead.
    ASSERT_TRUE(Until([&] { return player->IsPlaying() && player->Time() > paused; }));
    EXPECT_LT(player->Time(), paused + 0.3) << "it goes on from where it was";
    prepared->Dispose();
}

TEST_F(DownloadedVideoTest, AnOnlineSpaceForwardsEverything) {
    // No space uuid is set here, so the engine gets the stored path unchanged and no copy is made
    // beside it.
    auto player = Decorator();
    player->SetUrl(stored);
    EXPECT_EQ(engine->Url(), stored);
    EXPECT_FALSE(fs::exists(stored + ".mp4"));
    int prepared = 0;
    auto subscription = player->PrepareCompleted().Subscribe([&](const std::shared_ptr<render::Texture>&) { ++prepared; });
    player->Prepare();
    ASSERT_TRUE(Until([&] { return prepared == 1; }));
    player->Play();
    ASSERT_TRUE(Until([&] { return player->Time() > 0.2; }));
    player->Pause();
    // The decoder stays prepared, in contrast to the downloaded case, where a pause stops it and
    // playing has to prepare again.
    EXPECT_TRUE(engine->IsPrepared()) << "a plain pause";
    subscription->Dispose();
}

}  // namespace
