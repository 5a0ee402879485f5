// The image portal's load against a downloader that fails or succeeds at once.

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/rx/Creation.h"
#include "platform/testing/TestRuntime.h"
#include "spots/portal/ImagePortalSpot.h"

using namespace korvan;

namespace {

// Drives an image portal's controller and model with a downloader that answers within the call, so
// no frame has to pass between running Load and checking its outcome. The downloader fails while
// it holds no texture and returns that texture once it has one, which takes one controller through
// a failure, a retry and a repeated load. The count of requests tells a real load from a skipped
// one.
class OneTextureDownloader final : public IAssetDownloader<render::Texture2D> {
public:
    std::shared_ptr<render::Texture2D> texture;  // none: the download fails
    int asked = 0;

    rx::Observable<std::shared_ptr<render::Texture2D>> DownloadAsset(const std::string&,
                                                                     std::function<void(float)> progress) override {
        ++asked;
        // Reported before the outcome is chosen, so a failing download leaves 0.4 behind too.
        if (progress) progress(0.4f);
        if (!texture) return rx::Throw<std::shared_ptr<render::Texture2D>>(std::runtime_error("no connection"));
        return rx::Return(texture);
    }
};

TEST(ImagePortalLoad, ADownloadErrorFailsTheLoadAndAPictureLoadsOnce) {
    korvan::testing::TestRuntime runtime;  // the controller watches frames
    auto record = std::make_shared<ImagePortalSpotResponse>();
    record->ImageUrl = "http://127.0.0.1/pano.png";
    auto model = std::make_shared<ImagePortalSpotModel>(std::make_shared<engine::Ref<engine::GameObject>>(), record);
    auto downloader = std::make_shared<OneTextureDownloader>();
    auto pool = std::make_shared<StencilIdPool>();
    ImagePortalSpotController controller(model, nullptr, pool, nullptr, nullptr, downloader);
    // The controller takes 11 from the fresh pool on construction; the last check needs that
    // number free again.
    EXPECT_EQ(model->StencilId().Value(), 11);

    model->Load().Execute();
    EXPECT_EQ(model->LoadState().Value(), LoadStates::Failed);
    ASSERT_NE(model->LoadError().Value(), nullptr);
    EXPECT_FLOAT_EQ(model->LoadProgress().Value(), 0.4f) << "the progress stays where the download left it";

    downloader->texture = std::make_shared<render::Texture2D>(4, 2);
    model->Load().Execute();
    EXPECT_EQ(model->LoadState().Value(), LoadStates::Loaded);
    EXPECT_EQ(model->LoadError().Value(), nullptr);
    EXPECT_EQ(model->Texture().Value(), downloader->texture);
    model->Load().Execute();
    EXPECT_EQ(downloader->asked, 2) << "loaded with a picture: nothing to do";

    controller.Dispose();
    // The downloader still holds the texture, so this reads a live object.
    EXPECT_TRUE(downloader->texture->IsDestroyed());
    EXPECT_EQ(pool->Spawn(), 11) << "disposal returns the stencil value";
}

}  // namespace
