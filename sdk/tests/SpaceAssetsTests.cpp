// Assets through the installed runtime: the spots of a space share one request per URL, spaces do
// not share, and clearing the caches when every space has loaded drops the shared requests.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/data/BlocksSpotResponse.h"
#include "core/data/ImageSpotResponse.h"
#include "core/data/UnknownSpotResponse.h"
#include "core/tests/space/TestSpots.h"
#include "platform/testing/LoopbackServer.h"
#include "sdk/tests/SpaceHarness.h"
#include "spots/assets/ClearCachesController.h"
#include "spots/assets/SharedRequests.h"

using namespace korvan;
using namespace korvan::testing;

namespace {

using Texture = render::Texture2D;

// Tests build spaces with NewSpace, request textures as a given spot would with Ask, and run
// frames with Await. The server counts the requests, which shows what was shared.
class SpaceAssetsTest : public ::testing::Test {
protected:
    SpaceAssetsTest() : harness(Templates()) {}

    // Static because it runs in the constructor's initializer list, before the harness exists.
    static std::shared_ptr<SpotTemplates> Templates() {
        auto templates = std::make_shared<SpotTemplates>();
        templates->ImageSpotTemplate = DrivenSpotTemplate<ImageSpotResponse>();
        templates->UnknownSpotTemplate = DrivenSpotTemplate<UnknownSpotResponse>();
        templates->BlocksSpotTemplate = DrivenSpotTemplate<BlocksSpotResponse>();
        return templates;
    }

    // Each call makes a separate space of image spots. The space is kept in the fixture, then
    // loaded and given a frame before its model is read.
    std::shared_ptr<SpaceModel> NewSpace(int spots) {
        std::vector<std::shared_ptr<SpotResponse>> records;
        for (int i = 0; i < spots; ++i) records.push_back(Spot<ImageSpotResponse>("image " + std::to_string(i)));
        auto space = KorvanSDK::LoadSpace(Space(records));
        spaces.push_back(space);
        space->Load();
        harness.Tick();
        return space->GetSpaceModel();
    }

    // Stands in for the spots' own loading by writing progress and then state on each model; a
    // Tick afterwards lets listeners act on it.
    static void FinishLoading(const std::shared_ptr<SpaceModel>& model) {
        for (const auto& spot : model->Spots()) {
            spot->LoadProgress().SetValue(1.0f);
            spot->LoadState().SetValue(LoadStates::Loaded);
        }
    }

    // What a spot of the space receives as its texture downloader.
    static std::shared_ptr<IAssetDownloader<Texture>> DownloaderOf(const std::shared_ptr<ISpotModel>& spot) {
        // Resolved from the container of the spot's own scene object, not from the project, since
        // sharing is limited to one space.
        return SpaceHarness::ContainerOf(spot->SceneObject())->Resolve<IAssetDownloader<Texture>>();
    }

    // An error and a completion both set ended, so a null texture on an ended record means that
    // none was delivered.
    struct Received {
        bool ended = false;
        std::shared_ptr<Texture> texture;
    };
    std::shared_ptr<Received> Ask(const std::shared_ptr<ISpotModel>& spot, const std::string& path) {
        auto received = std::make_shared<Received>();
        // The subscription is kept until TearDown; the record is owned jointly by the callbacks
        // and the caller.
        subscriptions.push_back(DownloaderOf(spot)->DownloadAsset(server.Url(path), {}).Subscribe(
            [received](const std::shared_ptr<Texture>& texture) { received->texture = texture; },
            [received](std::exception_ptr) { received->ended = true; }, [received] { received->ended = true; }));
        return received;
    }
    // A failed ASSERT in a helper leaves only the helper, so the calling test goes on to its own
    // checks.
    void Await(const std::vector<std::shared_ptr<Received>>& all) {
        ASSERT_TRUE(harness.runtime.RunUntil([&] {
            return std::all_of(all.begin(), all.end(), [](const auto& r) { return r->ended; });
        }));
    }
    size_t Gets(const std::string& path) const { return server.Requests("GET", path).size(); }

    // Runs before the members are destroyed, so open downloads are dropped while the server and
    // the runtime still exist.
    void TearDown() override {
        for (auto& subscription : subscriptions) subscription->Dispose();
    }

    LoopbackServer server;
    SpaceHarness harness;
    std::vector<engine::Ref<KorvanSpace>> spaces;
    std::vector<DisposablePtr> subscriptions;
};

std::string Png() {
    Texture image(4, 4);
    auto bytes = image.EncodeToPNG();
    return {bytes.begin(), bytes.end()};
}

TEST_F(SpaceAssetsTest, TwoSpotsWithOneUrlMakeOneRequestWhateverItsOutcome) {
    server.On("GET", "/pic.png").Reply(200, Png(), "image/png");
    server.On("GET", "/missing.png").Reply(404);
    server.On("GET", "/broken.png").Reply(500);
    auto model = NewSpace(2);
    ASSERT_EQ(model->Spots().Count(), 2);
    struct Case {
        const char* path;
        size_t requests;
        bool texture;
    };
    // A 404 is final after one request, while a 500 is tried three times in all. Both spots share
    // those attempts: without sharing the counts would be 2, 2 and 6.
    for (const Case& c : {Case{"/pic.png", 1, true}, Case{"/missing.png", 1, false}, Case{"/broken.png", 3, false}}) {
        SCOPED_TRACE(c.path);
        auto first = Ask(model->Spots()[0], c.path);
        // Asked before any frame has run, so the second spot joins a request that is still open.
        auto second = Ask(model->Spots()[1], c.path);
        Await({first, second});
        EXPECT_EQ(Gets(c.path), c.requests);
        EXPECT_EQ(first->texture != nullptr, c.texture);
        // On success both hold the very same texture; on failure both are null, so the comparison
        // suits every case.
        EXPECT_EQ(first->texture, second->texture);
    }
}

TEST_F(SpaceAssetsTest, SpacesDoNotShareAndLoadingEverySpaceDropsTheSharedRequests) {
    server.On("GET", "/pic.png").Reply(200, Png(), "image/png");
    auto one = NewSpace(1);
    auto two = NewSpace(1);
    auto a = Ask(one->Spots()[0], "/pic.png");
    auto b = Ask(two->Spots()[0], "/pic.png");
    Await({a, b});
    // One request for each space, and below, two distinct textures: equal URLs are not merged
    // across spaces.
    EXPECT_EQ(Gets("/pic.png"), 2u);
    ASSERT_TRUE(a->texture && b->texture);
    EXPECT_NE(a->texture, b->texture);

    auto bytes = harness.Project().Resolve<IAssetCache<ByteArray>>();
    // A marker in the project's byte cache: whether it is still there tells if the caches have
    // been cleared.
    bytes->Add("kept while loading", std::make_shared<ByteArray>(ByteArray{1}));
    FinishLoading(one);
    harness.Tick();
    EXPECT_TRUE(bytes->Contains("kept while loading"));  // the other space still loads
    // There is no Await here, as the shared request answers a late subscriber at once with the
    // texture it already has.
    auto again = Ask(one->Spots()[0], "/pic.png");
    EXPECT_EQ(again->texture, a->texture);  // still shared: at once
    EXPECT_EQ(Gets("/pic.png"), 2u);

    // The last space to finish triggers the clearing; the first one alone must not, or it would
    // drop requests the other still uses.
    FinishLoading(two);
    harness.Tick();
    EXPECT_FALSE(bytes->Contains("kept while loading"));
    auto afterClearing = Ask(one->Spots()[0], "/pic.png");
    // Now a real download again, so frames are needed, and the count rises from 2 to 3.
    Await({afterClearing});
    EXPECT_EQ(Gets("/pic.png"), 3u);
    EXPECT_NE(afterClearing->texture, a->texture);
}

TEST_F(SpaceAssetsTest, ATextureTwoSpotsShowIsDestroyedWhenTheSecondLetsItGo) {
    server.On("GET", "/pic.png").Reply(200, Png(), "image/png");
    auto model = NewSpace(2);
    // Both requests yield one shared texture, and each delivery counts as a use that has to be
    // released.
    auto first = Ask(model->Spots()[0], "/pic.png");
    auto second = Ask(model->Spots()[1], "/pic.png");
    Await({first, second});
    auto releaser = SpaceHarness::ContainerOf(model->Spots()[0]->SceneObject())->Resolve<IAssetReleaser<Texture>>();
    // The first release leaves one use open, so the texture must survive for the other spot.
    releaser->ReleaseAsset(first->texture);
    EXPECT_FALSE(second->texture->IsDestroyed());
    // Both releases go through the first spot's releaser: what counts is the number of releases
    // for the texture, not which spot's container they come from.
    releaser->ReleaseAsset(second->texture);
    EXPECT_TRUE(second->texture->IsDestroyed());
}

}  // namespace
