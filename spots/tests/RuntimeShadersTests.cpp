// Runtime shaders from bundles the backend lists: downloading, the repository on disk, restarts,
// broken and missing bundles, retries and loading single shaders.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>

#include "core/json/CoreJsonConverters.h"
#include "core/json/JsonDotNetSerializer.h"
#include "platform/engine/Log.h"
#include "platform/rx/Creation.h"
#include "platform/testing/TestRuntime.h"
#include "spots/assets/AssetCaches.h"
#include "spots/assets/gltf/CustomShaderMaterialGenerator.h"
#include "spots/assets/gltf/KorvanGltfExtensions.h"
#include "spots/assets/shaders/RuntimeShadersFilesRepository.h"
#include "spots/assets/shaders/RuntimeShadersWithFileCache.h"
#include "spots/tests/ShaderBundleFixtures.h"
#include "spots/tests/ShaderListBackend.h"

namespace korvan {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using Clock = std::chrono::system_clock;

// Drives the runtime shader loader with a scripted backend list and an in-memory downloader, so
// most tests can read the state right after Start() without ticking the runtime. The fixture keeps
// the folder, backend and downloader for the whole test, while Start() replaces the loader and its
// repository; a second Start() thus acts as an app restart that knows its bundles from disk. Tests
// change the list or the served bytes between starts, then check request counts, files, log lines
// and the shaders that load. Dates in the list decide whether a stored bundle is still current.
const Clock::time_point kMonday = Clock::time_point(std::chrono::seconds(1'800'000'000));
// A bundle stored with kMonday and listed with kTuesday counts as newer and is downloaded again;
// going back to kMonday makes the stored copy current.
const Clock::time_point kTuesday = kMonday + std::chrono::hours(24);

using ScriptedBackend = testing::ShaderListBackend;

// Serves bundles from memory into files, as the file downloader does; a url without bytes
// delivers no file.
class MemoryFileDownloader final : public IAssetDownloader<DownloadedFile> {
public:
    explicit MemoryFileDownloader(fs::path folder) : folder_(std::move(folder)) {}

    // Writes the bytes to a new file and hands over its path at once. The lookup uses the full url
    // with its query, so 'glow.zip?v=1' and 'glow.zip?v=2' are different entries.
    rx::Observable<std::shared_ptr<DownloadedFile>> DownloadAsset(const std::string& uri,
                                                                  std::function<void(float)> progress) override {
        // Counted before the lookup, so attempts that deliver nothing show up in the tests' totals
        // too.
        ++requests[uri];
        const auto found = files.find(uri);
        // A missing bundle is a null value, not an error on the stream; the loader logs it and
        // still becomes Ready, whereas a broken file fails the pass.
        if (found == files.end()) return rx::Return(std::shared_ptr<DownloadedFile>());
        // The counter gives each served download its own name, download-1, download-2 and so on,
        // so repeated requests for one url never overwrite each other's file.
        const auto path = folder_ / ("download-" + std::to_string(++count_));
        testing::WriteFile(path, found->second);
        if (progress) progress(1.0f);
        return rx::Return(std::make_shared<DownloadedFile>(path.string()));
    }

    std::map<std::string, std::vector<std::uint8_t>> files;
    std::map<std::string, int> requests;

private:
    fs::path folder_;
    int count_ = 0;
};

// Collects warnings and errors logged during its lifetime, so it has to be created before the step
// whose messages a test wants to see.
class LogCapture {
public:
    LogCapture() {
        subscription_ = Log::OnMessage([this](const LogMessage& message) {
            if (message.level >= LogLevel::Warning) lines.push_back(message.text);
        });
    }
    // The handler captures this, so the subscription must end before the lines it appends to are
    // destroyed.
    ~LogCapture() { subscription_->Dispose(); }
    // Matches a part of one line; text spread over two messages is not found.
    bool Has(const std::string& part) const {
        for (const auto& line : lines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;

private:
    DisposablePtr subscription_;
};

// Holds what outlives a restart of the app and starts out with two listed bundles, Glow and Rim,
// both dated kMonday and both available for download.
class RuntimeShadersTest : public ::testing::Test {
protected:
    RuntimeShadersTest()
        : folder(fs::path(runtime.PersistentDataPath()) / "shaders"),
          downloader(std::make_shared<MemoryFileDownloader>(fs::path(runtime.TemporaryCachePath()))) {
        downloader->files["https://cdn.test/glow.zip?v=1"] = testing::ZipBytes(testing::ValidBundle("Glow"));
        downloader->files["https://cdn.test/rim.zip"] = testing::ZipBytes(testing::ValidBundle("Rim"));
        backend->List({{"https://cdn.test/glow.zip?v=1", kMonday}, {"https://cdn.test/rim.zip", kMonday}});
    }
    // The loader is shut down while the runtime, backend and downloader it works with still exist.
    ~RuntimeShadersTest() override {
        if (shaders) shaders->Dispose();
    }

    // A start of the app: a new repository over the same folder.
    std::shared_ptr<RuntimeShadersWithFileCache> Start(RuntimeShadersSettings settings = {}) {
        // The previous loader lets go before the new one opens the same folder, so that two of
        // them never work on it together.
        if (shaders) shaders->Dispose();
        // Overrides whatever directory the caller's settings name, which keeps each start inside
        // the test's own folder.
        settings.CacheDirectory = folder.string();
        // A new repository carries over no entries in memory, so what a restart finds must come
        // from shaders.repo.
        repository = std::make_shared<RuntimeShadersFilesRepository>(serializer);
        shaders = std::make_shared<RuntimeShadersWithFileCache>(backend, downloader, repository, clearCaches,
                                                                std::make_shared<RuntimeShadersSettings>(settings));
        return shaders;
    }

    // Adds up attempts for all urls since the test began, including failed ones; restarts do not
    // reset it.
    int Requests() const {
        int total = 0;
        for (const auto& [url, count] : downloader->requests) total += count;
        return total;
    }

    // Declared first because the constructor takes the folder and download paths from it, and
    // members are built in declaration order. It is also destroyed last.
    testing::TestRuntime runtime;
    fs::path folder;
    std::shared_ptr<IJsonSerializer> serializer = std::make_shared<JsonDotNetSerializer>(CoreJsonConverters());
    // Shared by all starts of a test, so its call count keeps growing across restarts.
    std::shared_ptr<ScriptedBackend> backend = std::make_shared<ScriptedBackend>();
    std::shared_ptr<MemoryFileDownloader> downloader;
    std::shared_ptr<ClearCachesController> clearCaches =
        std::make_shared<ClearCachesController>(std::make_shared<InMemoryAssetCache<ByteArray>>());
    std::shared_ptr<RuntimeShadersFilesRepository> repository;
    std::shared_ptr<RuntimeShadersWithFileCache> shaders;
};

TEST_F(RuntimeShadersTest, BundlesAreCachedInTheRepositorySoThatARestartDownloadsNothing) {
    Start();
    EXPECT_EQ(shaders->State().Value(), RuntimeShadersStates::Ready);
    // Two listed bundles end as 2, 2 and 1.0, whether the bytes were downloaded or already stored;
    // an empty list ends as 0, 0 and 1.0.
    EXPECT_EQ(shaders->LoadingState().Value(), (RuntimeShadersLoadingState{2, 2, 1.0f}));
    EXPECT_EQ(Requests(), 2);
    EXPECT_TRUE(fs::is_regular_file(folder / "glow.shaderBundle"));
    EXPECT_TRUE(fs::is_regular_file(folder / "rim.shaderBundle"));
    const auto stored = testing::ReadFile(folder / "shaders.repo");
    EXPECT_THAT(stored, HasSubstr(R"("ShaderName":"Korvan/Glow","ShaderAssetName":"Glow")"));
    EXPECT_THAT(stored, HasSubstr(R"("AssetBundleUrl":"https://cdn.test/glow.zip")"));  // without its query

    const auto glow = shaders->LoadShader("Korvan/Glow");
    ASSERT_TRUE(glow);
    EXPECT_EQ(glow->Name(), "Korvan/Glow");
    EXPECT_EQ(shaders->LoadShader("Korvan/Glow"), glow);  // loaded once

    // The downloader has no bytes for 'v=2', so a needless request would raise the total to 3 and
    // deliver no file.
    backend->List({{"https://cdn.test/glow.zip?v=2", kMonday}, {"https://cdn.test/rim.zip", kMonday}});
    Start();
    EXPECT_EQ(shaders->State().Value(), RuntimeShadersStates::Ready);
    EXPECT_EQ(Requests(), 2);  // the dates are unchanged, the query is not part of the match
    EXPECT_TRUE(fs::is_regular_file(folder / "glow.shaderBundle"));
    EXPECT_TRUE(shaders->LoadShader("Korvan/Rim"));
}

// Both urls end in glow.zip, so a file name taken from the url alone would make one bundle
// overwrite the other.
TEST_F(RuntimeShadersTest, TwoBundlesWithOneFileNameKeepTheirOwnFilesAcrossARestart) {
    downloader->files["https://cdn.test/v2/glow.zip"] = testing::ZipBytes(testing::ValidBundle("Halo"));
    backend->List({{"https://cdn.test/glow.zip?v=1", kMonday}, {"https://cdn.test/v2/glow.zip", kMonday}});
    Start();
    ASSERT_EQ(shaders->State().Value(), RuntimeShadersStates::Ready);
    EXPECT_TRUE(fs::is_regular_file(folder / "glow.shaderBundle"));
    // The first round checks the loader that downloaded the bundles, the second one that found
    // them on disk. Comparing the names shows that the two files were not swapped.
    for (int start = 0; start < 2; ++start) {
        if (start == 1) Start();
        EXPECT_EQ(Requests(), 2) << "start " << start;
        const auto glow = shaders->LoadShader("Korvan/Glow");
        const auto halo = shaders->LoadShader("Korvan/Halo");
        ASSERT_TRUE(glow && halo) << "start " << start;
        EXPECT_EQ(glow->Name(), "Korvan/Glow");
        EXPECT_EQ(halo->Name(), "Korvan/Halo");
    }
}

TEST_F(RuntimeShadersTest, ANewerBundleReplacesTheOldOneAndItsEntries) {
    Start();
    // The url stays the same but now serves a bundle with a different shader, so the later date
    // alone has to trigger the download.
    downloader->files["https://cdn.test/rim.zip"] = testing::ZipBytes(testing::ValidBundle("Edge"));
    backend->List({{"https://cdn.test/glow.zip?v=1", kMonday}, {"https://cdn.test/rim.zip", kTuesday}});
    Start();
    EXPECT_EQ(downloader->requests["https://cdn.test/rim.zip"], 2);
    EXPECT_TRUE(shaders->LoadShader("Korvan/Edge"));
    EXPECT_FALSE(shaders->LoadShader("Korvan/Rim"));
    // Glow and Edge remain; the Rim entry went away with the bundle it belonged to, otherwise
    // there would be three.
    EXPECT_EQ(repository->Items().size(), 2u);
    Start();
    EXPECT_EQ(downloader->requests["https://cdn.test/rim.zip"], 2);  // the stored date is the new one
}

TEST_F(RuntimeShadersTest, BrokenBundlesFailThePassWithWhatWasWrongAndLeaveTheCacheAsItWas) {
    Start();
    const auto repositoryBefore = testing::ReadFile(folder / "shaders.repo");
    const auto bundleBefore = testing::ReadFile(folder / "rim.shaderBundle");
    auto truncated = testing::ZipBytes(testing::ValidBundle("Rim"));
    // Cuts off the record that closes a zip, 22 bytes when it has no comment, and part of the
    // directory before it. The start of the archive stays intact, which is why the message differs
    // from that of the garbage text.
    truncated.resize(truncated.size() - 30);
    const std::string garbage = "PK but not really a zip";
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* message;
    };
    const Case cases[] = {
        {"corrupt", std::vector<std::uint8_t>(garbage.begin(), garbage.end()), "is not a zip archive"},
        {"truncated", truncated, "is truncated or damaged"},
        {"missing file", testing::ZipBytes({{"manifest.json", testing::Manifest("Rim", "passes/gone.json")}}),
         "names the pass 'passes/gone.json' for shader 'Korvan/Rim', which the bundle does not hold"},
    };
    for (const auto& c : cases) {
        // The list says kMonday here, so this start is served from the cache and does not touch
        // the broken bytes left in the downloader by the previous case.
        Start();
        std::vector<std::string> errors;
        // Subscribed before Initialize(), since a failure that has an observer is published to it
        // instead of being retried later.
        auto observer = shaders->LoadingFailed().Subscribe(
            [&](const std::exception_ptr& error) { errors.push_back(Log::Describe(error)); });
        downloader->files["https://cdn.test/rim.zip"] = c.bytes;
        // The later date makes the loader fetch the bundle again; with kMonday the stored copy
        // would match and the broken bytes would never be read.
        backend->List({{"https://cdn.test/glow.zip?v=1", kMonday}, {"https://cdn.test/rim.zip", kTuesday}});
        shaders->Initialize();
        EXPECT_EQ(shaders->State().Value(), RuntimeShadersStates::LoadingFailed) << c.what;
        ASSERT_EQ(errors.size(), 1u) << c.what;
        EXPECT_THAT(errors[0], HasSubstr(c.message)) << c.what;
        // A rejected bundle must change neither the repository nor the stored file, so the old Rim
        // still loads although the pass failed.
        EXPECT_EQ(testing::ReadFile(folder / "shaders.repo"), repositoryBefore) << c.what;
        EXPECT_EQ(testing::ReadFile(folder / "rim.shaderBundle"), bundleBefore) << c.what;
        EXPECT_TRUE(shaders->LoadShader("Korvan/Rim")) << c.what;
        observer->Dispose();
        // Restores the date that matches the stored bundle, ready for the next case's Start().
        backend->List({{"https://cdn.test/glow.zip?v=1", kMonday}, {"https://cdn.test/rim.zip", kMonday}});
    }
    // Five downloads were written here, two by the first start and one per case. Zero entries left
    // means the two accepted files are gone from the folder as well.
    EXPECT_EQ(std::distance(fs::directory_iterator(runtime.TemporaryCachePath()), fs::directory_iterator()), 0)
        << "rejected downloads are deleted";
}

TEST_F(RuntimeShadersTest, ABundleThatCannotBeDownloadedCountsAsDoneAndIsNamedWhenItsShaderIsAskedFor) {
    downloader->files.erase("https://cdn.test/rim.zip");
    // Created before Start(), because the download warning is logged during the pass.
    LogCapture log;
    Start();
    EXPECT_EQ(shaders->State().Value(), RuntimeShadersStates::Ready);
    EXPECT_TRUE(log.Has("shader bundle 'https://cdn.test/rim.zip' could not be downloaded"));
    EXPECT_TRUE(shaders->LoadShader("Korvan/Glow"));
    EXPECT_FALSE(shaders->LoadShader("Korvan/Rim"));
    EXPECT_TRUE(log.Has("runtime shader 'Korvan/Rim' is in no downloaded shader bundle; 1 bundle(s) could not be "
                        "downloaded, the first being 'https://cdn.test/rim.zip'"));

    // glTF materials draw with the downloaded shader, or fall back to the standard material.
    class Standard final : public IGltfMaterialGenerator {
    public:
        // Every fallback material uses Unlit/Color, so the shader name of a result tells which
        // path produced it.
        std::shared_ptr<render::Material> GenerateMaterial(const tinygltf::Material&, const GltfImport&, bool) override {
            return GenerateDefaultMaterial(false);
        }
        std::shared_ptr<render::Material> GenerateDefaultMaterial(bool) override {
            return std::make_shared<render::Material>(render::Shader::Find(render::BuiltinShaders::UnlitColor));
        }
    };
    // The lambda reads the fixture's current loader on each call and passes on its null result for
    // a shader that cannot be found, which leads to the fallback.
    CustomShaderMaterialGenerator generator([this](const std::string& name) { return shaders->LoadShader(name); },
                                            std::make_shared<Standard>());
    GltfImport import;
    import.model.materials.resize(2);
    WriteCustomShader(import.model.materials[0], {"Korvan/Glow", {}});
    WriteCustomShader(import.model.materials[1], {"Korvan/Rim", {}});
    EXPECT_EQ(generator.GenerateMaterial(import.model.materials[0], import, false)->GetShader()->Name(), "Korvan/Glow");
    EXPECT_EQ(generator.GenerateMaterial(import.model.materials[1], import, false)->GetShader()->Name(), "Unlit/Color");
    EXPECT_TRUE(log.Has("MissingShader: shader 'Korvan/Rim' was not found"));
}

// Follows the delay through 1, 2, 4 and 8 seconds by ticking to just before and just after each of
// the first two and the last. List failures and bundle failures share the one growing delay.
TEST_F(RuntimeShadersTest, AFailureNobodyObservesIsRetriedAfterAGrowingDelay) {
    backend->failure = "offline";
    Start();
    EXPECT_EQ(shaders->State().Value(), RuntimeShadersStates::InitializeFailed);
    EXPECT_EQ(backend->calls, 1);
    runtime.TickSeconds(0.9);
    EXPECT_EQ(backend->calls, 1);
    // 0.9 + 0.2 = 1.1 seconds, just past the first delay of one second.
    runtime.TickSeconds(0.2);
    EXPECT_EQ(backend->calls, 2);
    runtime.TickSeconds(1.8);
    EXPECT_EQ(backend->calls, 2);  // now two seconds
    runtime.TickSeconds(0.3);
    EXPECT_EQ(backend->calls, 3);

    // The list comes back; a broken bundle fails the pass, which is retried the same way.
    backend->failure.reset();
    // Three bytes that form no zip: the download itself succeeds, so this ends in LoadingFailed
    // and not as a missing bundle.
    downloader->files["https://cdn.test/rim.zip"] = {1, 2, 3};
    // The third failure set a delay of four seconds, and 4.1 passes it. This is the first pass
    // that gets a list, hence the single request for Rim.
    runtime.TickSeconds(4.1);
    EXPECT_EQ(backend->calls, 4);
    EXPECT_EQ(shaders->State().Value(), RuntimeShadersStates::LoadingFailed);
    EXPECT_EQ(downloader->requests["https://cdn.test/rim.zip"], 1);
    runtime.TickSeconds(7.0);
    EXPECT_EQ(downloader->requests["https://cdn.test/rim.zip"], 1);  // eight seconds now
    downloader->files["https://cdn.test/rim.zip"] = testing::ZipBytes(testing::ValidBundle("Rim"));
    // 7.0 + 1.1 = 8.1 seconds, past the delay of eight, and the bundle is intact by now.
    runtime.TickSeconds(1.1);
    EXPECT_EQ(downloader->requests["https://cdn.test/rim.zip"], 2);
    EXPECT_EQ(shaders->State().Value(), RuntimeShadersStates::Ready);
    // Success puts the delay back to one second instead of leaving it at the doubled value.
    EXPECT_EQ(shaders->NextRetryDelaySeconds(), 1.0);

    // While a retry waits, Initialize() tries again at once.
    downloader->files["https://cdn.test/rim.zip"] = {1, 2, 3};
    backend->List({{"https://cdn.test/glow.zip?v=1", kMonday}, {"https://cdn.test/rim.zip", kTuesday}});
    shaders->Initialize();
    EXPECT_EQ(shaders->State().Value(), RuntimeShadersStates::LoadingFailed);
    EXPECT_EQ(downloader->requests["https://cdn.test/rim.zip"], 3);
    // No time passes between the two calls, so the fourth request comes from this call and not
    // from the waiting retry.
    shaders->Initialize();
    EXPECT_EQ(downloader->requests["https://cdn.test/rim.zip"], 4);
    // The downloader still serves the broken bytes, yet the pass succeeds because the Rim stored
    // earlier carries this date.
    backend->List({{"https://cdn.test/glow.zip?v=1", kMonday}, {"https://cdn.test/rim.zip", kMonday}});
    shaders->Initialize();
    EXPECT_EQ(shaders->State().Value(), RuntimeShadersStates::Ready);

    // Observed failures are published instead.
    backend->failure = "offline";
    std::vector<std::string> errors;
    auto observer = shaders->InitializeFailed().Subscribe(
        [&](const std::exception_ptr& error) { errors.push_back(Log::Describe(error)); });
    shaders->Initialize();
    // Five seconds would be ample for a retry after the reset delay of one second. A second
    // attempt would publish another 'offline', so the single entry below shows that none was made.
    runtime.TickSeconds(5.0);
    EXPECT_EQ(backend->calls, 8);
    EXPECT_EQ(errors, std::vector<std::string>{"offline"});
    observer->Dispose();
}

TEST_F(RuntimeShadersTest, AnEmptyListIsReadyAtOnceAndRemovesEveryBundleFile) {
    Start();
    // The files from the first start belong to no listed bundle any more, so the next pass deletes
    // them and their entries.
    backend->List({});
    Start();
    EXPECT_EQ(shaders->State().Value(), RuntimeShadersStates::Ready);
    EXPECT_EQ(shaders->LoadingState().Value(), (RuntimeShadersLoadingState{0, 0, 1.0f}));
    EXPECT_FALSE(fs::exists(folder / "glow.shaderBundle"));
    EXPECT_FALSE(fs::exists(folder / "rim.shaderBundle"));
    EXPECT_TRUE(repository->Items().empty());

    // Without a backend list the backend is not asked.
    const int calls = backend->calls;
    RuntimeShadersSettings local;
    local.ListFromBackend = false;
    // With nothing to ask for, the loader must still reach Ready, and the backend's call count
    // must stay where it was.
    Start(local);
    EXPECT_EQ(shaders->State().Value(), RuntimeShadersStates::Ready);
    EXPECT_EQ(backend->calls, calls);
}

TEST_F(RuntimeShadersTest, ABundleFileDeletedByTheUserIsDroppedAndDownloadedAgain) {
    Start();
    // Disposed first, so the file disappears between two runs and not under a live loader. Start()
    // disposes the same loader once more, so Dispose() has to tolerate being repeated.
    shaders->Dispose();
    fs::remove(folder / "rim.shaderBundle");
    Start();
    // The listed date has not changed, so a matching entry in shaders.repo is not enough: the file
    // has to exist too. Glow, whose file is still there, is not fetched again.
    EXPECT_EQ(downloader->requests["https://cdn.test/rim.zip"], 2);
    EXPECT_EQ(downloader->requests["https://cdn.test/glow.zip?v=1"], 1);
    EXPECT_TRUE(shaders->LoadShader("Korvan/Rim"));
}

TEST_F(RuntimeShadersTest, UnloadingTheLastShaderOrRemovingAllSpacesClosesTheBundle) {
    Start();
    const auto first = shaders->LoadShader("Korvan/Glow");
    // Glow is the one shader loaded from its bundle, so unloading it leaves the bundle without
    // users and closes it.
    shaders->UnloadShader("Korvan/Glow");
    const auto second = shaders->LoadShader("Korvan/Glow");
    ASSERT_TRUE(second);
    // The test still holds the first shader, so a new one cannot reuse its address and the pointer
    // comparison is reliable.
    EXPECT_NE(second, first);  // read again from a newly opened bundle
    // Loading all spaces must leave open bundles alone, so the same shader comes back; the removal
    // notice below is what drops it.
    clearCaches->ForceNotifyAllSpacesLoaded();
    EXPECT_EQ(shaders->LoadShader("Korvan/Glow"), second);
    clearCaches->ForceNotifyAllSpacesRemoved();
    EXPECT_NE(shaders->LoadShader("Korvan/Glow"), second);
    EXPECT_FALSE(shaders->LoadShader("Korvan/Unknown"));
}

}  // namespace
}  // namespace korvan
