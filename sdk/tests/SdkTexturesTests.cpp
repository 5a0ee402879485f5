// The SDK facade's textures and texture handles against a loopback asset server.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "backend/http/NoInternetConnectionException.h"
#include "platform/engine/Application.h"
#include "platform/rx/ErrorOperators.h"
#include "platform/testing/LoopbackServer.h"
#include "sdk/KorvanAsset.h"
#include "sdk/tests/SpaceHarness.h"

using namespace korvan;
using namespace korvan::testing;

namespace {

using Texture = render::Texture2D;

// Encodes a real 4 by 4 image, so the download is decoded as in use and the width of 4 can be
// checked.
std::string Png() {
    Texture image(4, 4);
    auto bytes = image.EncodeToPNG();
    return {bytes.begin(), bytes.end()};
}

// The server is declared before the harness and so outlives it: downloads still open when the
// runtime goes down have a server to talk to.
class SdkTexturesTest : public ::testing::Test {
protected:
    // An empty set of templates is enough, as no test here creates a spot.
    SdkTexturesTest() : harness(std::make_shared<SpotTemplates>()) {
        server.On("GET", "/pic.png").Reply(200, Png(), "image/png");
    }

    // Records what one load called back. Count leaves progress out, so a count above zero means
    // the load has ended, with a texture or an error.
    struct Calls {
        std::vector<std::shared_ptr<Texture>> results;
        std::vector<float> progress;
        std::vector<std::exception_ptr> errors;
        size_t Count() const { return results.size() + errors.size(); }
    };
    std::shared_ptr<Calls> Load(const std::string& path, const CancellationToken& token = {}) {
        // The callbacks share ownership of the record, so one that arrives late still writes to
        // live memory.
        auto calls = std::make_shared<Calls>();
        KorvanSDK::LoadTexture(
            LoadAssetRequest(server.Url(path)),
            [calls](const LoadAssetResult<Texture>& result) { calls->results.push_back(result.Asset); },
            [calls](float progress) { calls->progress.push_back(progress); },
            [calls](std::exception_ptr error) { calls->errors.push_back(error); }, token);
        return calls;
    }
    bool RunUntil(const std::function<bool()>& done) { return harness.runtime.RunUntil(done); }
    size_t Gets(const std::string& path) const { return server.Requests("GET", path).size(); }

    LoopbackServer server;
    SpaceHarness harness;
};

TEST_F(SdkTexturesTest, ASecondLoadComesFromTheCacheAndUnloadingByUrlDestroysIt) {
    auto first = Load("/pic.png");
    ASSERT_TRUE(RunUntil([&] { return first->Count() > 0; }));
    ASSERT_EQ(first->results.size(), 1u);
    const auto texture = first->results[0];
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Width(), 4);
    EXPECT_EQ(first->progress.back(), 1.0f);

    auto second = Load("/pic.png");
    // No frames are run in between: a cached texture is delivered before LoadTexture returns.
    ASSERT_EQ(second->results.size(), 1u);  // at once
    EXPECT_EQ(second->results[0], texture);
    EXPECT_EQ(Gets("/pic.png"), 1u);

    EXPECT_TRUE(KorvanSDK::UnloadTexture(server.Url("/pic.png")));
    EXPECT_TRUE(texture->IsDestroyed());
    // The first unload removed the entry along with the texture, so there is nothing left under
    // this URL.
    EXPECT_FALSE(KorvanSDK::UnloadTexture(server.Url("/pic.png")));
    EXPECT_FALSE(KorvanSDK::UnloadTexture(texture));  // already destroyed

    auto third = Load("/pic.png");  // the destroyed texture is downloaded again
    ASSERT_TRUE(RunUntil([&] { return third->Count() > 0; }));
    EXPECT_EQ(Gets("/pic.png"), 2u);
    // Unloading by texture must also clear the entry of its URL, which the failing unload by URL
    // on the next line confirms.
    EXPECT_TRUE(KorvanSDK::UnloadTexture(third->results.at(0)));  // by the URL it was delivered for
    EXPECT_FALSE(KorvanSDK::UnloadTexture(server.Url("/pic.png")));
}

TEST_F(SdkTexturesTest, UnloadingATextureOfAnyOriginDestroysIt) {
    auto texture = std::make_shared<Texture>(2, 2);
    // This texture never came from a load and has no URL, yet it is destroyed and reported as
    // such.
    EXPECT_TRUE(KorvanSDK::UnloadTexture(texture));
    EXPECT_TRUE(texture->IsDestroyed());
    EXPECT_FALSE(KorvanSDK::UnloadTexture(std::shared_ptr<Texture>()));
}

TEST_F(SdkTexturesTest, AFailedDownloadIsReportedOnceAndNotRepeated) {
    server.On("GET", "/broken.png").Reply(500);
    // With the network reported as unreachable, the failure must surface as the missing connection
    // and not as the status 500, although the loopback server does answer.
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    auto calls = Load("/broken.png");
    ASSERT_TRUE(RunUntil([&] { return calls->Count() > 0; }));
    // Extra frames give a repeated request or a second error the chance to show up before the
    // counts are checked.
    harness.Tick(3);
    ASSERT_EQ(calls->errors.size(), 1u);
    EXPECT_TRUE(calls->results.empty());
    EXPECT_TRUE(rx::detail::ErrorIs<NoInternetConnectionException>(calls->errors[0]));
    // The facade asks once, whereas a spot's downloader makes three requests for the same status
    // (see SpaceAssetsTests.cpp).
    EXPECT_EQ(Gets("/broken.png"), 1u);
}

TEST_F(SdkTexturesTest, OnlyWebUrlsAreLoaded) {
    for (const std::string url : {"file:///etc/hostname", "/etc/hostname", "ftp://127.0.0.1/x.png"}) {
        SCOPED_TRACE(url);
        std::vector<std::exception_ptr> errors;
        KorvanSDK::LoadTexture(
            LoadAssetRequest(url), [](const LoadAssetResult<Texture>&) { ADD_FAILURE() << "a texture was loaded"; },
            [&](std::exception_ptr error) { errors.push_back(error); });
        // The error arrives inside the call, without running a frame, so the callback may refer to
        // the local vector.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_THAT(Log::Describe(errors[0]), ::testing::HasSubstr("Only http and https URLs"));
    }
}

TEST_F(SdkTexturesTest, ACancelledLoadCallsNothing) {
    // The delay keeps the first request open long enough to be cancelled while it is under way.
    server.On("GET", "/slow.png").Reply(200, Png()).Delay(std::chrono::milliseconds(100));
    CancellationTokenSource source;
    auto cancelled = Load("/slow.png", source.Token());
    // Waits until the server has seen the request, so that Cancel hits a running download and not
    // one still to be sent.
    ASSERT_TRUE(RunUntil([&] { return Gets("/slow.png") == 1; }));
    source.Cancel();
    auto later = Load("/slow.png");  // a second download, sent after the first
    // The later load ends after the cancelled one would have, so the silence of the first is not
    // just a matter of checking too early.
    ASSERT_TRUE(RunUntil([&] { return later->Count() > 0; }));
    EXPECT_EQ(cancelled->Count(), 0u);
    // Partial progress from before the cancellation is allowed, but never the final 1.
    EXPECT_TRUE(cancelled->progress.empty() || cancelled->progress.back() < 1.0f);

    auto cached = Load("/pic.png");
    ASSERT_TRUE(RunUntil([&] { return cached->Count() > 0; }));
    CancellationTokenSource before;
    before.Cancel();
    auto never = Load("/pic.png", before.Token());  // from the cache: still silent, and kept
    // An uncancelled load from the cache would have answered by now, so zero calls here is a real
    // result.
    EXPECT_EQ(never->Count(), 0u);
    EXPECT_FALSE(cached->results.at(0)->IsDestroyed());
}

TEST_F(SdkTexturesTest, AHandleLoadsOnceAtATimeAndUnloadsWithItsEvents) {
    auto handle = std::make_shared<KorvanTexture2D>(server.Url("/pic.png"));
    int completed = 0, unloaded = 0;
    std::shared_ptr<Texture> delivered;
    auto onComplete = handle->OnLoadComplete().Subscribe([&](std::shared_ptr<Texture> texture) {
        ++completed;
        delivered = texture;
    });
    auto onUnloaded = handle->OnUnloaded().Subscribe([&] { ++unloaded; });

    handle->Load();
    handle->Load();  // ignored while loading
    EXPECT_TRUE(handle->IsLoading());
    ASSERT_TRUE(RunUntil([&] { return completed > 0; }));
    // Had the second Load started its own download, its completion or request would show within
    // these frames.
    harness.Tick(3);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Gets("/pic.png"), 1u);
    EXPECT_FALSE(handle->IsLoading());
    ASSERT_TRUE(handle->IsLoaded());
    EXPECT_EQ(delivered, handle->Asset());
    // A handle converts to the texture it holds, the same object that Asset returns.
    EXPECT_EQ(static_cast<std::shared_ptr<Texture>>(*handle), delivered);

    // Unloading destroys the texture and raises the event within the call; no frame is needed.
    EXPECT_TRUE(handle->Unload());
    EXPECT_EQ(unloaded, 1);
    EXPECT_FALSE(handle->IsLoaded());
    EXPECT_TRUE(delivered->IsDestroyed());
    EXPECT_FALSE(handle->Unload());  // nothing left: no event
    EXPECT_EQ(unloaded, 1);
}

}  // namespace
