// Runtime shader bundles fetched over HTTP from a loopback server with the app's file downloader:
// one download per bundle across restarts, and a missing bundle that still lets the shaders load.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/json/CoreJsonConverters.h"
#include "core/json/JsonDotNetSerializer.h"
#include "platform/engine/Log.h"
#include "platform/rx/Creation.h"
#include "platform/testing/LoopbackServer.h"
#include "platform/testing/TestRuntime.h"
#include "spots/assets/AssetCaches.h"
#include "spots/assets/AssetDownloaders.h"
#include "spots/assets/shaders/RuntimeShadersFilesRepository.h"
#include "spots/assets/shaders/RuntimeShadersWithFileCache.h"
#include "spots/tests/ShaderBundleFixtures.h"
#include "spots/tests/ShaderListBackend.h"

namespace korvan {
namespace {

// Runs the shader loader through real HTTP requests to the loopback server, first with nothing
// stored and then after a simulated restart. The server, the backend list and the cache controller
// live through both runs, so request counts add up across them, while start() builds a new loader,
// downloader and repository each time. The second repository therefore has to learn from disk what
// the first run stored. The bundle answered with 404 must not keep either run from reaching Ready.
TEST(RuntimeShadersOverHttpTest, ARestartDownloadsNothingAndAMissingBundleIsLoggedWithItsUrl) {
    testing::TestRuntime runtime;
    testing::LoopbackServer server;
    const auto bytes = testing::ZipBytes(testing::ValidBundle("Glow"));
    server.On("GET", "/bundles/glow.zip").Reply(200, std::string(bytes.begin(), bytes.end()), "application/zip");
    server.On("GET", "/bundles/gone.zip").Reply(404);
    auto backend = std::make_shared<testing::ShaderListBackend>();
    const auto date = std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000));
    // The list stays the same for both runs, so the stored date of the good bundle still matches
    // after the restart. Its query is part of the url, while the server's routes and request
    // counts go by path.
    backend->list.Items = {{server.Url("/bundles/glow.zip?v=3"), date}, {server.Url("/bundles/gone.zip"), date}};
    auto serializer = std::make_shared<JsonDotNetSerializer>(CoreJsonConverters());
    auto clearCaches = std::make_shared<ClearCachesController>(std::make_shared<InMemoryAssetCache<ByteArray>>());
    std::vector<std::string> warnings;
    auto logged = Log::OnMessage([&](const LogMessage& message) {
        if (message.level >= LogLevel::Warning) warnings.push_back(message.text);
    });
    auto start = [&] {
        // The null settings make the loader fall back to DefaultCacheDirectory(), which is checked
        // below.
        return std::make_shared<RuntimeShadersWithFileCache>(
            backend, std::make_shared<FileDownloader>(), std::make_shared<RuntimeShadersFilesRepository>(serializer),
            clearCaches, nullptr);
    };

    auto shaders = start();
    // Responses arrive over time, so the runtime has to be pumped until the pass ends.
    ASSERT_TRUE(runtime.RunUntil([&] { return shaders->State().Value() == RuntimeShadersStates::Ready; }));
    EXPECT_TRUE(shaders->LoadShader("Korvan/Glow"));
    EXPECT_THAT(warnings, ::testing::Contains(::testing::HasSubstr(
                              "shader bundle '" + server.Url("/bundles/gone.zip") + "' could not be downloaded")));
    EXPECT_EQ(shaders->CacheDirectory(), RuntimeShadersWithFileCache::DefaultCacheDirectory());
    shaders->Dispose();

    // The first loader is disposed before this, so two loaders never work on the default directory
    // at once.
    runtime.Restart();
    shaders = start();
    ASSERT_TRUE(runtime.RunUntil([&] { return shaders->State().Value() == RuntimeShadersStates::Ready; }));
    EXPECT_TRUE(shaders->LoadShader("Korvan/Glow"));
    EXPECT_EQ(server.Requests("GET", "/bundles/glow.zip").size(), 1u);
    EXPECT_EQ(server.Requests("GET", "/bundles/gone.zip").size(), 2u);  // never stored, asked again
    shaders->Dispose();
    logged->Dispose();
}

}  // namespace
}  // namespace korvan
