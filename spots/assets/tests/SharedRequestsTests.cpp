// One request per URL in a space: sharing a running load and its progress, handing out finished
// assets, failures until the caches are cleared, receipts of shared textures, and a copy of a
// glTF scene per later receiver.

#include <gmock/gmock.h>

#include "platform/engine/Application.h"
#include "platform/engine/Transform.h"
#include "spots/assets/AssetCaches.h"
#include "spots/assets/AssetDownloaders.h"
#include "spots/assets/SharedGLTFSceneDownloaderDecorator.h"
#include "spots/assets/SharedRequests.h"
#include "spots/assets/tests/AssetTestSupport.h"

namespace korvan {
namespace {

using namespace std::chrono_literals;
using testing::AssetTest;

// Runs downloads through a shared store and checks who gets which object and how many requests
// that costs. A decorator asks the store by URL: the first asker starts the load, later ones join
// it or get the stored result, including a stored error. The controller's notifications empty the
// store, while the record of who received a texture survives them, so releases still count
// correctly. The last test stacks a further decorator on top, which gives later receivers of a
// scene their own copy.
class SharedRequestsTest : public AssetTest {
protected:
    std::shared_ptr<ClearCachesController> controller_ =
        std::make_shared<ClearCachesController>(std::make_shared<BytesCache>());
    // The first function says when a stored asset can no longer be handed out, here when it is
    // null or destroyed, which leads to a new load. The second disposes of an asset once its last
    // receiver has released it.
    std::shared_ptr<SharedRequests<render::Texture2D>> requests_ = std::make_shared<SharedRequests<render::Texture2D>>(
        [](const std::shared_ptr<render::Texture2D>& texture) { return !texture || texture->IsDestroyed(); },
        [](render::Texture2D& texture) { texture.Destroy(); }, controller_);
    SharedAssetDownloaderDecorator<render::Texture2D> downloader_{requests_, std::make_shared<Texture2DDownloader>()};

    void SetUp() override { requests_->Initialize(); }
};

TEST_F(SharedRequestsTest, AskersOfOneUrlShareOneRequestItsProgressAndItsTexture) {
    // The zero bytes after the PNG only lengthen the body, so that it arrives in more than eight
    // steps and a second asker can join midway.
    server_.On("GET", "/pic.png").Reply(200, Png(8, 8) + std::string(8000, '\0')).SlowBody(1000, 20ms);
    std::vector<float> first, second;
    auto a = Watch(downloader_.DownloadAsset(server_.Url("/pic.png"), [&](float p) { first.push_back(p); }));
    // Waits for progress above zero, so the second asker joins a load that is visibly under way.
    ASSERT_TRUE(runtime_.RunUntil([&] { return !first.empty() && first.back() > 0; }));
    auto b = Watch(downloader_.DownloadAsset(server_.Url("/pic.png"), [&](float p) { second.push_back(p); }));
    ASSERT_EQ(second.size(), 1u);  // told the current progress at once
    EXPECT_EQ(second[0], first.back());
    // Index of the value that was current when b joined. With first at {0, 0.25} it is 1, and from
    // 0.25 on both askers must have seen the same values.
    const size_t joined = first.size() - 1;
    ASSERT_TRUE(runtime_.RunUntil([&] { return a->Ended() && b->Ended(); }));

    ASSERT_TRUE(a->Value());
    EXPECT_EQ(a->Value(), b->Value());
    EXPECT_EQ(std::vector<float>(first.begin() + joined, first.end()), second);
    EXPECT_EQ(second.back(), 1.0f);
    EXPECT_EQ(Gets("/pic.png"), 1u);

    // Later askers get the texture at once; once it is destroyed, the next ask loads again.
    auto c = Watch(downloader_.DownloadAsset(server_.Url("/pic.png"), {}));
    // Watch steps no frames, so the stored texture must arrive during the subscription itself.
    ASSERT_TRUE(c->completed);
    EXPECT_EQ(c->Value(), a->Value());
    a->Value()->Destroy();
    auto d = Await(downloader_.DownloadAsset(server_.Url("/pic.png"), {}));
    ASSERT_TRUE(d.Value());
    EXPECT_NE(d.Value(), a->Value());
    EXPECT_EQ(Gets("/pic.png"), 2u);
}

TEST_F(SharedRequestsTest, AFailureIsHandedOutUntilTheCachesAreCleared) {
    server_.On("GET", "/pic.png").Reply(503).Times(1);
    server_.On("GET", "/pic.png").Reply(200, Png());
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    auto failed = Await(downloader_.DownloadAsset(server_.Url("/pic.png"), {}));
    ASSERT_TRUE(failed.error);
    // The network is back before the next ask, so the error seen there can only be the stored one.
    engine::Application::SetInternetReachability(engine::NetworkReachability::ViaLocalArea);

    auto again = Watch(downloader_.DownloadAsset(server_.Url("/pic.png"), {}));
    ASSERT_TRUE(again->error);  // at once, without a request
    // Equal exception pointers mean the very same exception object, not a second failure of the
    // same kind.
    EXPECT_EQ(again->error, failed.error);
    EXPECT_EQ(Gets("/pic.png"), 1u);

    controller_->ForceNotifyAllSpacesLoaded();
    auto fresh = Await(downloader_.DownloadAsset(server_.Url("/pic.png"), {}));
    EXPECT_TRUE(fresh.Value());
    EXPECT_EQ(Gets("/pic.png"), 2u);

    // After the space's requests are gone, the controller no longer reaches them.
    requests_->Dispose();
    controller_->ForceNotifyAllSpacesRemoved();
    // Downloads still work after Dispose, but the texture stored before is forgotten, which costs
    // the third request.
    EXPECT_TRUE(Await(downloader_.DownloadAsset(server_.Url("/pic.png"), {})).Value());
    EXPECT_EQ(Gets("/pic.png"), 3u);
}

TEST_F(SharedRequestsTest, ASharedTextureIsDestroyedOnlyWhenItsLastReceiverLetsItGo) {
    server_.On("GET", "/pic.png").Reply(200, Png());
    auto first = Await(downloader_.DownloadAsset(server_.Url("/pic.png"), {}));
    auto second = Watch(downloader_.DownloadAsset(server_.Url("/pic.png"), {}));
    controller_->ForceNotifyAllSpacesLoaded();  // receipts outlive the requests
    const auto texture = first.Value();
    ASSERT_TRUE(texture);
    ASSERT_EQ(second->Value(), texture);

    // Two receivers hold the texture. The first release lowers the count from 2 to 1 and returns
    // false; the second brings it to 0, destroys the texture and returns true.
    EXPECT_FALSE(requests_->ReleaseAsset(texture));
    EXPECT_FALSE(texture->IsDestroyed());
    EXPECT_TRUE(requests_->ReleaseAsset(texture));
    EXPECT_TRUE(texture->IsDestroyed());

    auto stranger = std::make_shared<render::Texture2D>(2, 2);
    EXPECT_TRUE(requests_->ReleaseAsset(stranger));  // not handed out here: destroyed at once
    EXPECT_TRUE(stranger->IsDestroyed());
    // Null is accepted and reports that nothing was destroyed.
    EXPECT_FALSE(requests_->ReleaseAsset(nullptr));
}

// Stands in for a real scene download: it answers at once with a new wrapper around the same scene
// and counts the calls, so a test can tell a shared result from a repeated load.
class FixedScene final : public IAssetDownloader<GLTFSceneWrapper> {
public:
    explicit FixedScene(engine::Ref<engine::GameObject> scene) : scene_(scene) {}
    rx::Observable<std::shared_ptr<GLTFSceneWrapper>> DownloadAsset(const std::string&,
                                                                    std::function<void(float)>) override {
        ++downloads;
        return rx::Return(std::make_shared<GLTFSceneWrapper>(scene_));
    }
    int downloads = 0;

private:
    engine::Ref<engine::GameObject> scene_;
};

TEST_F(SharedRequestsTest, LaterReceiversOfAGltfSceneGetACopyAtTheOriginUntilTheCachesAreCleared) {
    auto scene = engine::GameObject::Create("model");
    // Position and scale differ from the defaults so that the reset shows: the copy must have (0,
    // 0, 0) and (1, 1, 1), not (1, 2, 3) and (2, 2, 2).
    scene->GetTransform().SetPosition(Vector3(1, 2, 3));
    scene->GetTransform().SetLocalScale(Vector3(2, 2, 2));
    auto inner = std::make_shared<FixedScene>(scene);
    auto shared = std::make_shared<SharedRequests<GLTFSceneWrapper>>(
        [](const std::shared_ptr<GLTFSceneWrapper>& s) { return !s || !s->Scene; }, nullptr, controller_);
    shared->Initialize();
    auto decorated = std::make_shared<SharedAssetDownloaderDecorator<GLTFSceneWrapper>>(shared, inner);
    // A request passes from copies to decorated, which consults shared and calls inner only when
    // nothing is stored.
    auto copies = std::make_shared<SharedGLTFSceneDownloaderDecorator>(decorated, std::make_shared<SharedTotals>(),
                                                                       controller_);

    auto first = Watch(copies->DownloadAsset("https://h/m.glb", {}));
    auto second = Watch(copies->DownloadAsset("https://h/m.glb", {}));
    ASSERT_TRUE(first->Value() && second->Value());
    EXPECT_EQ(first->Value()->Scene, scene);
    ASSERT_TRUE(second->Value()->Scene);
    EXPECT_NE(second->Value()->Scene, scene);
    const auto& copy = second->Value()->Scene->GetTransform();
    EXPECT_EQ(copy.Position(), Vector3(0, 0, 0));
    EXPECT_EQ(copy.LocalScale(), Vector3(1, 1, 1));
    // The second scene was copied from the first result, not downloaded.
    EXPECT_EQ(inner->downloads, 1);

    // Clears both the stored scene and the count of receivers. If only the store were emptied, the
    // next receiver would still be treated as a later one and get a copy.
    controller_->ForceNotifyAllSpacesLoaded();
    auto afterReset = Watch(copies->DownloadAsset("https://h/m.glb", {}));
    EXPECT_EQ(afterReset->Value()->Scene, scene);  // counted from 1 again, loaded again
    EXPECT_EQ(inner->downloads, 2);
    copies->Dispose();
    shared->Dispose();
}

}  // namespace
}  // namespace korvan
