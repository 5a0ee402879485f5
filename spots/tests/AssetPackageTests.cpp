// Asset packages: the manifest and archive checks, the app's sequential unpacker and the
// asset-package spot built from its template.

#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/testing/SourceDir.h"
#include "core/actions/Actions.h"
#include "core/data/LocalizationProvider.h"
#include "core/input/SpaceInputModel.h"
#include "core/tests/json/TestSerializers.h"
#include "platform/di/GameObjectContext.h"
#include "platform/engine/SceneManager.h"
#include "platform/media/AudioSource.h"
#include "platform/testing/LoopbackServer.h"
#include "platform/testing/TestRuntime.h"
#include "spots/assets/AssetDownloaders.h"
#include "spots/assetpackage/AssetBundleDownloader.h"
#include "spots/assetpackage/AssetBundleSpot.h"
#include "spots/assetpackage/AssetPackage.h"
#include "spots/assets/AssetInstallers.h"
#include "spots/tests/FakeBytesDownloader.h"
#include "spots/tests/ShaderBundleFixtures.h"

namespace korvan {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The packages are built from these model files, so the tests need the source tree at run time.
const fs::path kGltf = korvan::testing::SourceDir() + "/testdata/gltf";

std::string Text(const fs::path& path) { return testing::ReadFile(path); }

// A second of silence as 16-bit mono PCM at 8 kHz.
std::string SilentWav() {
    // 8000 frames at 8000 per second last one second, and at two bytes a frame that makes 16000
    // bytes.
    const std::uint32_t frames = 8000, rate = 8000, bytes = frames * 2;
    std::string wav = "RIFF";
    // Writes the lowest byte first, as RIFF requires, whatever the byte order of the machine.
    auto put32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) wav.push_back(static_cast<char>(v >> (8 * i))); };
    auto put16 = [&](std::uint16_t v) { for (int i = 0; i < 2; ++i) wav.push_back(static_cast<char>(v >> (8 * i))); };
    // The RIFF size leaves out the first 8 bytes of the file. Of the 44-byte header 36 remain, so
    // the value is 36 + 16000 = 16036.
    put32(36 + bytes);
    wav += "WAVEfmt ";
    // The format chunk in its fixed order: chunk size 16, format 1 for PCM, one channel, sample
    // rate, 16000 bytes per second, 2 bytes per frame and 16 bits per sample.
    put32(16), put16(1), put16(1), put32(rate), put32(rate * 2), put16(2), put16(16);
    wav += "data";
    put32(bytes);
    wav.append(bytes, '\0');
    return wav;
}

// A package of `manifest` with the glTF fixtures, a broken glTF and a sound in its archive.
ByteArray Package(const nlohmann::json& manifest) {
    // The archive holds the same files for each test, and the manifest alone decides which are
    // used. Several entries share one model but have names of their own, so an object's name tells
    // which entry it came from. The broken glTF is JSON cut off after its first key.
    return testing::ZipBytes({{"manifest.json", manifest.dump()},
                              {"scenes/room.gltf", Text(kGltf / "triangle.gltf")},
                              {"scenes/garden.glb", Text(kGltf / "tall.glb")},
                              {"scenes/broken.gltf", "{\"asset\": "},
                              {"templates/chair.glb", Text(kGltf / "tall.glb")},
                              {"templates/lamp.gltf", Text(kGltf / "triangle.gltf")},
                              {"audio/hum.wav", SilentWav()},
                              {"notes.txt", "not a model"}});
}

// Makes one entry for "assets". A test that needs more, such as audio, adds it to the returned
// object.
nlohmann::json Template(const std::string& name, const std::string& file) {
    return {{"name", name}, {"kind", "template"}, {"file", file}};
}

// ---- the format

TEST(AssetPackageManifest, RefusesWhatItCannotUseNamingTheFault) {
    // Parse asks this function whether the package has a file, so the manifest rules can be tested
    // without an archive. "c.gltf" and "s.wav" are missing from it on purpose.
    const auto holds = [](const std::string& entry) { return entry == "a.gltf" || entry == "b.glb" || entry == "n.txt"; };
    struct Case {
        const char* json;
        const char* fault;
    };
    // Some rows fix the order of the checks too: "../a.gltf" is refused for leaving the package
    // and not for being absent, and "n.txt" passes the presence check before it is refused as not
    // glTF. In the last row the audio file is present, so the fault left is "loop" being a number.
    const Case cases[] = {
        {"{\"format\": ", "not valid JSON"},
        {"[]", "not a JSON object"},
        {R"({"format": 2})", "\"format\" is not 1"},
        {R"({"format": 1, "scenes": {}})", "\"scenes\" is not an array"},
        {R"({"format": 1, "scenes": [{"path": "c.gltf"}]})", "'c.gltf', which the package does not hold"},
        {R"({"format": 1, "scenes": [{"path": "../a.gltf"}]})", "which leaves the package"},
        {R"({"format": 1, "scenes": [{"path": "/a.gltf"}]})", "which leaves the package"},
        {R"({"format": 1, "scenes": [{"path": "n.txt"}]})", "'n.txt', which is not glTF"},
        {R"({"format": 1, "assets": [{"name": "a", "kind": "template", "file": "n.txt"}]})", "is not glTF"},
        {R"({"format": 1, "assets": [{"name": "a", "kind": "template"}]})", "asset 'a' has no \"file\""},
        {R"({"format": 1, "assets": [{"name": "a", "kind": "x", "file": "a.gltf"}, {"name": "a", "kind": "x", "file": "a.gltf"}]})",
         "two assets are named 'a'"},
        {R"({"format": 1, "assets": [{"name": "a", "kind": "template", "file": "a.gltf", "audio": [{"file": "s.wav"}]}]})",
         "'s.wav', which the package does not hold"},
        {R"({"format": 1, "scenes": [{"path": "a.gltf", "audio": [{"file": "n.txt", "loop": 1}]}]})", "\"loop\" is not"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            AssetPackageManifest::Parse(c.json, holds);
            // Reached when Parse returned normally, which for these inputs is the failure.
            ADD_FAILURE() << "accepted";
        } catch (const AssetPackageError& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.fault));
        }
    }
    // Two things are accepted: a scene with an empty path, which stays in the list, and a text
    // file under a kind other than "template", since the glTF rule applies to scenes and
    // templates.
    const auto manifest = AssetPackageManifest::Parse(
        R"({"format": 1, "scenes": [{"path": ""}, {"path": "a.gltf"}],
            "assets": [{"name": "notes", "kind": "text", "file": "n.txt"}, {"name": "b", "kind": "template", "file": "b.glb"}]})",
        holds);
    ASSERT_EQ(manifest.scenes.size(), 2u);
    EXPECT_EQ(manifest.scenes[1].path, "a.gltf");
    EXPECT_EQ(manifest.assets[0].kind, "text");
}

TEST(AssetPackage, AnArchiveThatIsNotAPackageIsRefusedAndLeavesNoFiles) {
    testing::TestRuntime runtime;
    struct Case {
        ByteArray bytes;
        const char* fault;
    };
    const std::string notZip = "not a zip";
    // One archive that cannot be read, one without a manifest, and one that is sound except for an
    // entry whose path climbs out of the folder it is unpacked to.
    const Case cases[] = {
        {ByteArray(notZip.begin(), notZip.end()), "could not be opened"},
        {testing::ZipBytes({{"scenes/room.gltf", "{}"}}), "it has no manifest.json"},
        {testing::ZipBytes({{"manifest.json", "{}"}, {"../escape.txt", "out"}}), "leaves its folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        try {
            AssetPackage::Open(c.bytes, "http://packages/p.zip");
            ADD_FAILURE() << "opened";
        } catch (const AssetPackageError& error) {
            // The error must name the url as well as the fault, since the bytes alone do not tell
            // which package was bad.
            EXPECT_THAT(error.what(), HasSubstr("http://packages/p.zip"));
            EXPECT_THAT(error.what(), HasSubstr(c.fault));
        }
        // The folder may not exist yet. is_empty then reports through this code and returns false
        // instead of throwing, and the exists check after it accepts that state.
        std::error_code ignored;
        EXPECT_TRUE(fs::is_empty(AssetPackage::TempDirectory(), ignored) || !fs::exists(AssetPackage::TempDirectory()));
    }
}

// ---- the spot and the unpacker

class NoActions final : public ActionFactory {
public:
    // Returns no action for any response. The container needs some ActionFactory, and these tests
    // do not use actions.
    std::shared_ptr<IAction> Create(const std::shared_ptr<ActionResponse>&) const override { return nullptr; }
};

class AssetPackageSpotTest : public ::testing::Test {
protected:
    // Builds a container with the app's own package and cache installers around a fake download.
    // The bindings come before Initialize, and the unpacker is resolved after it.
    AssetPackageSpotTest() {
        // Bound as an existing instance, so `bytes` stays in the tests' hands: they set its files
        // and delays and read what was asked for.
        project->Bind<IAssetDownloader<ByteArray>>().FromInstance(std::static_pointer_cast<IAssetDownloader<ByteArray>>(bytes));
        project->Install<CacheClearingInstaller>();
        project->Install<AssetPackageInstaller>();
        project->Bind<ILocalizationProvider>().To<LocalizationProvider>().AsSingle();
        project->Bind<ISpaceInputModel>().To<SpaceInputModel>().AsSingle();
        project->Bind<ActionFactory>().FromInstance(std::static_pointer_cast<ActionFactory>(std::make_shared<NoActions>()));
        project->Initialize();
        // The same unpacker that serves the spots: the first spot test finds the scenes of a
        // spot's load in its list.
        unpacker = project->Resolve<SequentialAssetBundleUnpacker>();
    }
    // Runs before the members are destroyed, so the container is disposed while the runtime and
    // the downloader still exist.
    ~AssetPackageSpotTest() override { project->Dispose(); }

    std::shared_ptr<AssetBundleSpotModel> Create(const std::string& url) {
        const nlohmann::json json = {{"type", 9}, {"uuid", Guid::NewGuid().ToString()}, {"standalonePackage", url}};
        // The record goes through the app's serializer, so the "type" value 9 has to lead to the
        // asset-package response. For another type the cast would give null.
        auto record = std::dynamic_pointer_cast<AssetBundleSpotResponse>(
            testing::CoreSerializer().Deserialize<std::shared_ptr<SpotResponse>>(json.dump()));
        auto spot = std::dynamic_pointer_cast<AssetBundleSpotModel>(
            di::CreateFromTemplate<ISpotModel>(*project, *AssetBundleSpotTemplate(), nullptr, record));
        spot->IsActiveSelf().SetValue(true);
        return spot;
    }
    void LoadAndWait(AssetBundleSpotModel& spot) {
        // Waits for whatever state follows Loading, Failed included, so the caller has to check
        // which one it got. A failed ASSERT leaves this helper but does not stop the test that
        // called it.
        spot.Load().Execute();
        ASSERT_TRUE(runtime.RunUntil([&] { return spot.LoadState().Value() != LoadStates::Loading; }, 60));
    }
    // Bytes added here are found by the unpacker without a download, which removes the download's
    // frames from a test's timing.
    std::shared_ptr<IAssetCache<ByteArray>> cache() { return project->Resolve<IAssetCache<ByteArray>>(); }
    static std::vector<std::string> Names(const AssetBundleSpotModel& spot) {
        std::vector<std::string> names;
        if (auto objects = spot.SceneObjects().Value())
            for (const auto& object : *objects) names.push_back(object ? object->Name() : "<none>");
        return names;
    }
    // The transform under which the spot's view places loaded content.
    static engine::Transform& Content(const AssetBundleSpotModel& spot) {
        return spot.SceneObject()->GetComponent<AssetBundleSpotView>()->ContentContainer->GetTransform();
    }
    // Loaded scenes whose name starts with the package's url.
    static int OpenScenes(const std::string& url) {
        int open = 0;
        for (int i = 0; i < engine::SceneManager::SceneCount(); ++i) {
            auto scene = engine::SceneManager::GetSceneAt(i);
            // The bar after the url closes it off, so a url that merely begins with this one does
            // not count. rfind from position 0 tests for a prefix without searching the rest of
            // the name.
            if (scene.IsLoaded() && scene.Name().rfind(url + "|", 0) == 0) ++open;
        }
        return open;
    }

    // Declared first and so destroyed last, after the container and the objects that use the
    // engine.
    testing::TestRuntime runtime;
    std::shared_ptr<testing::FakeBytesDownloader> bytes = std::make_shared<testing::FakeBytesDownloader>();
    std::shared_ptr<di::DiContainer> project = di::DiContainer::Create();
    std::shared_ptr<SequentialAssetBundleUnpacker> unpacker;
};

// Includes entries that yield no object: a scene with an empty path and a text asset. Three scene
// entries therefore give two scenes, and four assets give three instances. Chair and stool name
// the same file and must still become two objects.
const nlohmann::json kFull = {
    {"format", 1},
    {"scenes", {{{"path", "scenes/room.gltf"}}, {{"path", ""}}, {{"path", "scenes/garden.glb"}}}},
    {"assets",
     {Template("chair", "templates/chair.glb"), {{"name", "notes"}, {"kind", "text"}, {"file", "notes.txt"}},
      Template("lamp", "templates/lamp.gltf"), Template("stool", "templates/chair.glb")}},
};

TEST_F(AssetPackageSpotTest, TheSpotReceivesTheScenesRootsThenOneInstanceOfEachTemplate) {
    bytes->files["http://packages/full.zip"] = Package(kFull);
    auto spot = Create("http://packages/full.zip");
    LoadAndWait(*spot);
    ASSERT_EQ(spot->LoadState().Value(), LoadStates::Loaded);
    EXPECT_FLOAT_EQ(spot->LoadProgress().Value(), 1.0f);
    EXPECT_THAT(Names(*spot), ElementsAre("room", "garden", "chair", "lamp", "stool"));
    for (const auto& object : *spot->SceneObjects().Value()) {
        // Reparenting is what brings a scene's objects into the spot, and they must keep a local
        // scale of 1 through it.
        EXPECT_EQ(object->GetTransform().Parent().Get(), &Content(*spot));
        EXPECT_TRUE(Approximately(object->GetTransform().LocalScale(), Vector3(1.0f)));
    }
    // The scenes stay open (their objects now live under the spot) until all spaces go.
    EXPECT_EQ(OpenScenes("http://packages/full.zip"), 2);
    EXPECT_EQ(unpacker->ScenesToUnload().size(), 2u);
    EXPECT_FALSE(spot->HasAudio().Value());
    EXPECT_TRUE(spot->ContainsAnimationsOrMedia().Value());
    // The package's files went when its request ended.
    EXPECT_TRUE(fs::is_empty(AssetPackage::TempDirectory()));

    // Loaded with objects: Load again does nothing.
    spot->Load().Execute();
    runtime.Tick(3);
    // A second load would ask the downloader again; one recorded request shows that it did not,
    // even after three more frames.
    EXPECT_EQ(bytes->asked.size(), 1u);

    // Tells the unpacker that no space is left, which is its signal to close the scenes it kept.
    // Closing takes effect over the following frames, hence the ticks.
    unpacker->HandleClearCacheAllSpacesRemoved();
    runtime.Tick(2);
    EXPECT_EQ(OpenScenes("http://packages/full.zip"), 0);
    EXPECT_TRUE(unpacker->ScenesToUnload().empty());
}

TEST_F(AssetPackageSpotTest, PackagesUnpackOneAFrameInTheOrderTheyWereAskedFor) {
    std::vector<std::shared_ptr<AssetBundleSpotModel>> spots;
    std::vector<std::pair<int, std::int64_t>> loaded;  // spot, frame
    std::vector<DisposablePtr> watches;
    for (int i = 0; i < 3; ++i) {
        const std::string url = "http://packages/p" + std::to_string(i) + ".zip";
        bytes->files[url] = Package({{"format", 1}, {"assets", {Template("chair", "templates/chair.glb")}}});
        // The last download arrives first: the order is the one the unpacks were asked in.
        bytes->frames[url] = 3 - i;
    }
    for (int i = 0; i < 3; ++i) {
        spots.push_back(Create("http://packages/p" + std::to_string(i) + ".zip"));
        // Subscribed before the loads start so that no change is missed. The index is captured by
        // value because the loop variable changes, and the frame number is noted for the
        // comparison below.
        watches.push_back(spots.back()->LoadState().Subscribe([&, i](LoadStates state) {
            if (state == LoadStates::Loaded) loaded.emplace_back(i, runtime.Runtime().FrameCount());
        }));
    }
    for (auto& spot : spots) spot->Load().Execute();
    ASSERT_TRUE(runtime.RunUntil([&] { return loaded.size() == 3; }, 60));
    // The downloads end in the order p2, p1, p0; each unpack waits for the frame after the last.
    EXPECT_EQ(loaded[0].first, 2);
    EXPECT_EQ(loaded[1].first, 1);
    EXPECT_EQ(loaded[2].first, 0);
    // Strictly less: two packages finishing in the same frame would fail here even in the right
    // order.
    EXPECT_LT(loaded[0].second, loaded[1].second);
    EXPECT_LT(loaded[1].second, loaded[2].second);
    for (auto& spot : spots) EXPECT_THAT(Names(*spot), ElementsAre("chair"));
    // The callbacks write to `loaded`, which is destroyed before `spots`, so they are taken off
    // while both still exist.
    for (auto& watch : watches) watch->Dispose();
}

TEST_F(AssetPackageSpotTest, APackageWithAudioReportsIt) {
    auto withSound = Template("speaker", "templates/chair.glb");
    // The additional braces make an array with one sound object in it.
    withSound["audio"] = {{{"file", "audio/hum.wav"}, {"loop", true}}};
    bytes->files["http://packages/audio.zip"] = Package({{"format", 1}, {"assets", {withSound}}});
    auto spot = Create("http://packages/audio.zip");
    LoadAndWait(*spot);
    ASSERT_THAT(Names(*spot), ElementsAre("speaker"));
    auto sources = Content(*spot).GetGameObject().GetComponentsInChildren<media::AudioSource>(true);
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_TRUE(sources[0]->Loop());
    // The clip's length comes from the WAV header and data: 8000 frames at 8000 Hz give one
    // second.
    EXPECT_NEAR(sources[0]->Clip()->Length(), 1.0f, 1e-3f);
    EXPECT_TRUE(spot->HasAudio().Value());
    EXPECT_TRUE(spot->ContainsAnimationsOrMedia().Value());
    // A spot with something to play can be paused.
    EXPECT_TRUE(spot->Pause().CanExecute().Value());
}

TEST_F(AssetPackageSpotTest, NothingOfAPartlyFailedPackageStaysInView) {
    // `delivered` holds the names expected in the spot, in order; an empty list means that nothing
    // of the package may be shown.
    struct Case {
        const char* what;
        nlohmann::json manifest;
        std::vector<std::string> delivered;
    };
    const Case cases[] = {
        // A scene that fails leaves out every scene; the templates still come.
        {"a broken scene",
         {{"format", 1},
          {"scenes", {{{"path", "scenes/room.gltf"}}, {{"path", "scenes/broken.gltf"}}}},
          {"assets", {Template("chair", "templates/chair.glb")}}},
         {"chair"}},
        // A template that fails fails the whole package.
        {"a broken template",
         {{"format", 1},
          {"scenes", {{{"path", "scenes/room.gltf"}}}},
          {"assets", {Template("chair", "templates/chair.glb"), Template("bad", "scenes/broken.gltf")}}},
         {}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a url of its own, so the cache and the open scenes of one cannot affect
        // the next.
        const std::string url = "http://packages/partly" + std::to_string(n++) + ".zip";
        bytes->files[url] = Package(c.manifest);
        // Counted before the spot exists, so that the spot's own root is the one addition expected
        // at the end.
        const auto roots = engine::SceneManager::GetActiveScene().RootCount();
        auto spot = Create(url);
        LoadAndWait(*spot);
        // Broken content still ends in Loaded, with fewer objects or none. Failed is the state for
        // a download that does not succeed.
        EXPECT_EQ(spot->LoadState().Value(), LoadStates::Loaded);
        EXPECT_EQ(Names(*spot), c.delivered);
        // Leaves time for scenes to close and for discarded instances to be destroyed, which need
        // not happen in the frame the load ends.
        runtime.Tick(4);
        // This covers the room scene too: it is sound by itself but has to be closed again when
        // another part of its package fails.
        EXPECT_EQ(OpenScenes(url), 0);
        // No instance left behind at the scene root: only the new spot's own object.
        EXPECT_EQ(engine::SceneManager::GetActiveScene().RootCount(), roots + 1);
    }
}

TEST_F(AssetPackageSpotTest, UnusablePackagesLoadNothingAndAFailedDownloadFails) {
    const std::string notZip = "not a zip";
    bytes->files["http://packages/text.zip"] = ByteArray(notZip.begin(), notZip.end());
    // An empty download is a case apart from bytes that are not a zip, and the empty url in the
    // loop below is a third. In each the spot ends as Loaded without objects.
    bytes->files["http://packages/empty.zip"] = {};
    for (const char* url : {"http://packages/text.zip", "http://packages/empty.zip", ""}) {
        SCOPED_TRACE(url);
        auto spot = Create(url);
        LoadAndWait(*spot);
        EXPECT_EQ(spot->LoadState().Value(), LoadStates::Loaded);
        EXPECT_TRUE(Names(*spot).empty());
    }
    // This url has no entry in the fake downloader, so the download itself fails and the spot
    // reports it with an error.
    auto missing = Create("http://packages/missing.zip");
    LoadAndWait(*missing);
    EXPECT_EQ(missing->LoadState().Value(), LoadStates::Failed);
    ASSERT_TRUE(missing->LoadError().Value());
}

TEST_F(AssetPackageSpotTest, ARequestLeftWhileItsScenesOpenClosesThemAndTheQueueMovesOn) {
    // Placed in the cache so that no download comes first and a single tick is enough to bring the
    // first request to its scene.
    cache()->Add("http://packages/scenes.zip", std::make_shared<ByteArray>(Package(
                                                   {{"format", 1}, {"scenes", {{{"path", "scenes/room.gltf"}}}}})));
    cache()->Add("http://packages/next.zip", std::make_shared<ByteArray>(Package(
                                                 {{"format", 1}, {"assets", {Template("chair", "templates/chair.glb")}}})));
    bool firstDelivered = false;
    SceneObjects next;
    // Asks the unpacker directly, without a spot, so that the test holds the subscription and can
    // drop it at a chosen moment.
    auto first = unpacker->UnpackAssetBundle("http://packages/scenes.zip", {}).Subscribe([&](const SceneObjects&) {
        firstDelivered = true;
    });
    auto second = unpacker->UnpackAssetBundle("http://packages/next.zip", {}).Subscribe([&](const SceneObjects& objects) {
        next = objects;
    });
    runtime.Tick();  // the first starts opening its scene
    // Dropped while its scene is opening, the hard moment: the scene still has to be closed, and
    // the request behind it must not be left waiting.
    first->Dispose();
    runtime.Tick(5);
    EXPECT_FALSE(firstDelivered);
    // One object, the chair, so nothing of the abandoned package slipped into the next result.
    EXPECT_EQ(next.size(), 1u);
    EXPECT_EQ(OpenScenes("http://packages/scenes.zip"), 0);
    // No spot took these instances over, so the test destroys them itself.
    for (auto& object : next) engine::Object::Destroy(engine::Ref<engine::Object>(object.Get()));
    second->Dispose();
}

TEST_F(AssetPackageSpotTest, AnOpenSceneIsNotOpenedAgainForTheSamePackage) {
    cache()->Add("http://packages/twice.zip",
                 std::make_shared<ByteArray>(Package({{"format", 1},
                                                      {"scenes", {{{"path", "scenes/room.gltf"}}}},
                                                      {"assets", {Template("chair", "templates/chair.glb")}}})));
    std::vector<SceneObjects> results;
    std::vector<DisposablePtr> subscriptions;
    // Both requests are queued before any frame passes, so the second reaches its turn with the
    // first one's scene open.
    for (int i = 0; i < 2; ++i)
        subscriptions.push_back(unpacker->UnpackAssetBundle("http://packages/twice.zip", {}).Subscribe(
            [&](const SceneObjects& objects) { results.push_back(objects); }));
    ASSERT_TRUE(runtime.RunUntil([&] { return results.size() == 2; }, 30));
    // Room and chair: the first request opens the scene and receives its root along with the
    // template instance.
    EXPECT_EQ(results[0].size(), 2u);
    // The scene is still open and its root has already been handed out, so the second request
    // receives a fresh chair alone.
    ASSERT_EQ(results[1].size(), 1u);
    EXPECT_EQ(results[1][0]->Name(), "chair");
    EXPECT_EQ(OpenScenes("http://packages/twice.zip"), 1);
}

// Through the app's bytes downloader from a loopback server.
TEST(AssetPackageLoopback, APackageDownloadsAndUnpacksIntoTheSpot) {
    // Builds its own runtime and container because the fixture binds the fake downloader, and this
    // test needs the real one.
    testing::TestRuntime runtime;
    testing::LoopbackServer server;
    const auto package = Package({{"format", 1}, {"scenes", {{{"path", "scenes/garden.glb"}}}},
                                  {"assets", {Template("chair", "templates/chair.glb")}}});
    // Copied by iterators, since a zip contains zero bytes that would cut a C string short.
    server.On("GET", "/packages/garden.zip").Reply(200, std::string(package.begin(), package.end()), "application/zip");
    auto project = di::DiContainer::Create();
    // The one binding that differs from the fixture's container: bytes come over HTTP here.
    project->Bind<IAssetDownloader<ByteArray>>().To<BytesDownloader>().AsSingle();
    project->Install<CacheClearingInstaller>();
    project->Install<AssetPackageInstaller>();
    project->Bind<ILocalizationProvider>().To<LocalizationProvider>().AsSingle();
    project->Bind<ISpaceInputModel>().To<SpaceInputModel>().AsSingle();
    project->Bind<ActionFactory>().FromInstance(std::static_pointer_cast<ActionFactory>(std::make_shared<NoActions>()));
    project->Initialize();
    const nlohmann::json json = {{"type", 9}, {"uuid", Guid::NewGuid().ToString()},
                                 {"standalonePackage", server.Url("/packages/garden.zip")}};
    auto record = std::dynamic_pointer_cast<AssetBundleSpotResponse>(
        testing::CoreSerializer().Deserialize<std::shared_ptr<SpotResponse>>(json.dump()));
    auto spot = std::dynamic_pointer_cast<AssetBundleSpotModel>(
        di::CreateFromTemplate<ISpotModel>(*project, *AssetBundleSpotTemplate(), nullptr, record));
    spot->Load().Execute();
    // No frame limit is passed, unlike in LoadAndWait, because a real transfer takes time that
    // does not follow the frame count.
    ASSERT_TRUE(runtime.RunUntil([&] { return spot->LoadState().Value() != LoadStates::Loading; }));
    ASSERT_EQ(spot->LoadState().Value(), LoadStates::Loaded);
    ASSERT_TRUE(spot->SceneObjects().Value());
    // One scene root and one template instance. Asserted before the first element is read.
    ASSERT_EQ(spot->SceneObjects().Value()->size(), 2u);
    EXPECT_EQ(spot->SceneObjects().Value()->at(0)->Name(), "garden");
    // One load makes one request to the server.
    EXPECT_EQ(server.Requests("GET", "/packages/garden.zip").size(), 1u);
    // The spot is disposed before the container it was created from.
    spot->Dispose();
    project->Dispose();
}

}  // namespace
}  // namespace korvan
