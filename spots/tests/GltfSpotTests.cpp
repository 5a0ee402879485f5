// glTF urls to scenes (files download, zip packages, binary files, failures, cancellation,
// progress) and the glTF spot built from its template.

#include <filesystem>
#include <map>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/testing/SourceDir.h"
#include "core/actions/Actions.h"
#include "core/data/LocalizationProvider.h"
#include "core/input/SpaceInputModel.h"
#include "core/tests/json/TestSerializers.h"
#include "core/json/ColorJsonConverter.h"
#include "core/spots/SpotStatesJsonConverter.h"
#include "core/spots/SpotSetStateArgs.h"
#include "platform/di/GameObjectContext.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Application.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/Renderer.h"
#include "platform/rx/Creation.h"
#include "platform/rx/FrameOperators.h"
#include "platform/testing/LoopbackServer.h"
#include "platform/testing/TestRuntime.h"
#include "spots/assets/AssetDownloaders.h"
#include "spots/gltf/GLTFSceneDownloader.h"
#include "spots/gltf/GLTFSpot.h"
#include "spots/tests/GltfTestDoubles.h"
#include "spots/tests/ShaderBundleFixtures.h"

namespace korvan {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// The code tests how glTF urls become scenes at three levels. The first fixture feeds the
// downloader chain from bytes in memory, the second sends the same chain over HTTP to a loopback
// server, and the third builds whole spots from a template on top of the first fixture's fake
// downloads. A url is fetched to disk, made into a game object and delivered to a subscriber, and
// this moves on only while the test runtime ticks. So a test subscribes or executes a command,
// runs frames, and then checks. Unpacked files sit in a static temp directory, which the fixtures
// clear when they end.
const fs::path kFixtures = korvan::testing::SourceDir() + "/testdata/gltf";

std::string Text(const fs::path& path) { return testing::ReadFile(path); }
std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

using testing::FakeFileDownloader;
using testing::NoActions;
using testing::NoRuntimeShaders;
using testing::Warnings;

class GltfDownloadTest : public ::testing::Test {
protected:
    GltfDownloadTest() {
        files->files["http://models/tall.zip"] = testing::ZipBytes(
            {{"model/tall.gltf", Text(kFixtures / "tall/tall.gltf")}, {"model/tall.bin", Text(kFixtures / "tall/tall.bin")}});
        // The images of a package are looked for beside its glTF file and completed in the
        // package's own folder: only a glTF at the top of the package gets the fallback texture.
        files->files["http://models/flat.zip"] = testing::ZipBytes(
            {{"tall.gltf", Text(kFixtures / "tall/tall.gltf")}, {"tall.bin", Text(kFixtures / "tall/tall.bin")}});
        // The fake finds files by the exact url, so this second key is hit only if the query is
        // passed on untouched. Adding a key to a std::map leaves references to other entries
        // valid, so reading and writing the same map in one statement works.
        files->files["http://models/tall.zip?v=2"] = files->files["http://models/tall.zip"];
        files->files["http://models/TALL.GLB"] = Bytes(Text(kFixtures / "tall.glb"));
        // The same bytes as the .glb file under another ending, which has to be taken as a binary
        // glTF as well.
        files->files["http://models/tall.avatar"] = Bytes(Text(kFixtures / "tall.glb"));
        // The text starts with the four letters that open a real binary glTF but has no valid
        // header after them. The url and the download both succeed, so the failure comes from
        // reading the file.
        files->files["http://models/broken.glb"] = Bytes("glTF but not really");
        files->files["http://models/empty.zip"] = testing::ZipBytes({{"readme.txt", "no model here"}});
        // The model in this package is the same as in tall.zip and would load by itself. An empty
        // scene for this url therefore shows that one entry pointing out of the folder gets the
        // whole package refused.
        files->files["http://models/escape.zip"] =
            testing::ZipBytes({{"model/tall.gltf", Text(kFixtures / "tall/tall.gltf")}, {"../escaped.txt", "out"}});
    }
    // The body runs before the members are destroyed, so the runtime still exists while the cache
    // is cleared. Without the clearing, folders unpacked by one test would still be there for the
    // next, and the tests that count folders would see them.
    ~GltfDownloadTest() override {
        GLTFFilesDownloader::ClearCache();
    }

    // Runs a fixed number of frames and does not wait for a result, so a load that never delivers
    // fails the checks after it and does not hang the test. A load that comes to need more frames
    // than the default makes Load report zero deliveries.
    void Settle(int frames = 6) {
        for (int i = 0; i < frames; ++i) runtime.Tick();
    }

    // The delivered scene of `url`, after the frames the load takes.
    std::shared_ptr<GLTFSceneWrapper> Load(const std::string& url, std::vector<float>* progress = nullptr) {
        std::shared_ptr<GLTFSceneWrapper> result;
        int deliveries = 0;
        // The callbacks write to locals of this method, so the load has to end within the Settle
        // call below. Counting the deliveries catches a load that gives nothing as well as one
        // that gives two scenes, which the result pointer alone would hide.
        auto subscription = scenes.DownloadAsset(url, [progress](float value) {
                                      if (progress) progress->push_back(value);
                                  }).Subscribe([&](const std::shared_ptr<GLTFSceneWrapper>& scene) {
            result = scene;
            ++deliveries;
        });
        Settle();
        EXPECT_EQ(deliveries, 1);
        return result;
    }

    // The argument true takes in inactive objects. Loaded scenes arrive inactive, so without it
    // their renderers would be missed and a good scene would count 0, just like an empty one.
    static int Renderers(const GLTFSceneWrapper& scene) {
        return static_cast<int>(scene.Scene->GetComponentsInChildren<render::Renderer>(true).size());
    }

    // Members are built in the order written and destroyed in reverse. The runtime comes first
    // because the fake downloader writes into its cache folder, and each downloader below takes
    // the one before it as an argument.
    testing::TestRuntime runtime;
    std::shared_ptr<FakeFileDownloader> files = std::make_shared<FakeFileDownloader>();
    // The size of 2 by 2 matters: a test reads a written image back and knows the fallback texture
    // by its width of 2.
    std::shared_ptr<GLTFFilesDownloader> filesDownloader = std::make_shared<GLTFFilesDownloader>(
        files, std::make_shared<GLTFFallbackTexture>(GLTFFallbackTexture{std::make_shared<render::Texture2D>(2, 2)}));
    GLTFSceneDownloader scenes{filesDownloader, std::make_shared<GLTFMaterialGenerator>(std::make_shared<NoRuntimeShaders>()),
                               InstantiatorProviderDelegate::KorvanScene()};
};

TEST_F(GltfDownloadTest, ZipPackagesAndBinaryFilesLoadIntoAnInactiveSceneParent) {
    struct Case {
        const char* url;
        const char* downloaded;
    };
    const Case cases[] = {
        {"http://models/tall.zip", "http://models/tall.zip"},
        // The ending is read without the query; the download keeps it.
        {"http://models/tall.zip?v=2", "http://models/tall.zip?v=2"},
        {"http://models/TALL.GLB", "http://models/TALL.GLB"},
        {"http://models/tall.avatar", "http://models/tall.avatar"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // The list is emptied for each case, so the exact comparison below proves that one load
        // makes one request, with the url unchanged.
        files->asked.clear();
        auto scene = Load(c.url);
        ASSERT_TRUE(scene && scene->Scene);
        EXPECT_EQ(files->asked, std::vector<std::string>{c.downloaded});
        EXPECT_FALSE(scene->Scene->ActiveSelf());
        EXPECT_NE(scene->Scene->Name(), GLTFSceneDownloader::kEmptySceneName);
        EXPECT_EQ(Renderers(*scene), 1);
    }
}

// A failure does not reach the subscriber as an error. It gets an ordinary delivery of an empty
// scene, which differs from a loaded one by its name, by being active and by having no renderers.
// The cause is found only in the log.
TEST_F(GltfDownloadTest, UnusableUrlsAndFilesGiveAnEmptySceneAndLogTheirCause) {
    struct Case {
        const char* url;
        const char* cause;
    };
    const Case cases[] = {
        {"http://models/tall.gltf", "neither a zip package nor a binary glTF"},
        {"http://models/missing.glb", "404 for http://models/missing.glb"},
        {"http://models/broken.glb", "could not be read"},
        {"http://models/empty.zip", "no .gltf file"},
        {"http://models/escape.zip", "'../escaped.txt', which leaves its folder"},
        {"", "neither a zip package nor a binary glTF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // The listener has to exist before the load starts and lives for one turn of the loop, so
        // a warning from an earlier case cannot satisfy the check of a later one.
        Warnings warnings;
        auto scene = Load(c.url);
        ASSERT_TRUE(scene && scene->Scene);
        EXPECT_EQ(scene->Scene->Name(), GLTFSceneDownloader::kEmptySceneName);
        EXPECT_TRUE(scene->Scene->ActiveSelf());
        EXPECT_EQ(Renderers(*scene), 0);
        EXPECT_THAT(warnings.All(), HasSubstr(c.cause));
        if (*c.url) {
            EXPECT_THAT(warnings.All(), HasSubstr(c.url));
        }
    }
    // Packages are unpacked into folders directly under the temp directory, so "../escaped.txt"
    // would land in the temp directory itself. The second check looks one level higher, where the
    // file would go if a package were unpacked without a folder of its own.
    EXPECT_FALSE(fs::exists(fs::path(GLTFFilesDownloader::TempDirectory()) / "escaped.txt"));
    EXPECT_FALSE(fs::exists(fs::path(GLTFFilesDownloader::TempDirectory()).parent_path() / "escaped.txt"));
}

TEST_F(GltfDownloadTest, ImagesMissingFromAZipAreWrittenWithTheFallbackTexture) {
    std::optional<std::string> folder;
    auto subscription = filesDownloader->DownloadGLTFFiles("http://models/tall.zip", {}).Subscribe(
        [&](const std::optional<std::string>& path) { folder = path; });
    Settle();
    // The subscriber may also be handed an empty optional, so this check fails both when nothing
    // arrived and when the download gave no folder.
    ASSERT_TRUE(folder);
    const fs::path image = fs::path(*folder) / "textures/missing.png";
    ASSERT_TRUE(fs::exists(image));
    // The texture starts at 1 by 1, so a width of 2 after loading shows that the written file
    // holds a real image with the size of the fallback texture, and not just that some file
    // exists.
    render::Texture2D decoded(1, 1);
    const auto bytes = engine::Files::ReadAllBytes(image.string());
    EXPECT_TRUE(decoded.LoadImage(bytes));
    EXPECT_EQ(decoded.Width(), 2);
    EXPECT_FALSE(fs::exists(fs::path(*folder) / "tmp.zip"));
    // The unpacked folder stays until the cache is cleared.
    GLTFFilesDownloader::ClearCache();
    EXPECT_FALSE(fs::exists(*folder));
}

TEST_F(GltfDownloadTest, TheScenesTexturesComeFromTheFallbackImage) {
    auto scene = Load("http://models/flat.zip");
    auto renderer = scene->Scene->GetComponentsInChildren<render::Renderer>(true).at(0);
    ASSERT_TRUE(renderer->SharedMaterials().at(0)->GetMainTexture());
}

TEST_F(GltfDownloadTest, AnUnpackedPackageGoesWithItsScene) {
    // With the error code given, a temp directory that does not exist yields no entries and does
    // not throw, so "never created" and "emptied" both read as no folders.
    auto folders = [] {
        std::vector<fs::path> found;
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(GLTFFilesDownloader::TempDirectory(), ignored))
            found.push_back(entry.path());
        return found;
    };
    auto scene = Load("http://models/flat.zip");
    ASSERT_EQ(folders().size(), 1u);
    // The wrapper is still held here, so it is the destruction of the scene object, not the
    // release of the wrapper, that removes the folder. The immediate form is needed because no
    // frame runs before the next check.
    engine::Object::DestroyImmediate(engine::Ref<engine::Object>(scene->Scene.Get()));
    EXPECT_TRUE(folders().empty());
    // A package that made no scene does not stay either.
    Load("http://models/empty.zip");
    EXPECT_TRUE(folders().empty());
}

TEST_F(GltfDownloadTest, ABinaryFileIsGoneOnceDelivered) {
    std::optional<std::string> path;
    bool existedOnDelivery = false;
    auto subscription = filesDownloader->DownloadGLTFFiles("http://models/TALL.GLB", {}).Subscribe(
        [&](const std::optional<std::string>& delivered) {
            path = delivered;
            // Existence has to be tested inside the callback, because the file is gone by the time
            // the frames have run. A subscriber that keeps only the path of a binary file cannot
            // open it later, unlike the folder of a zip package.
            existedOnDelivery = delivered && fs::exists(*delivered);
        });
    Settle();
    ASSERT_TRUE(path);
    EXPECT_TRUE(existedOnDelivery);
    EXPECT_THAT(*path, HasSubstr("tmp.glb"));
    EXPECT_FALSE(fs::exists(*path));
}

TEST_F(GltfDownloadTest, LeavingBeforeTheEndDestroysWhatTheLoadMade) {
    const auto before = engine::SceneManager::GetActiveScene().GetRootGameObjects().size();
    bool delivered = false;
    auto subscription = scenes.DownloadAsset("http://models/tall.zip", {}).Subscribe(
        [&](const std::shared_ptr<GLTFSceneWrapper>&) { delivered = true; });
    // One frame lets the fake deliver its file, so the load is left part of the way through and
    // not before it began. The number of root objects then shows whether a half-made scene was
    // left behind.
    runtime.Tick();
    subscription->Dispose();
    Settle();
    EXPECT_FALSE(delivered);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().GetRootGameObjects().size(), before);
}

TEST_F(GltfDownloadTest, ProgressWeighsTheDownloadAndTheSceneAndEndsAtOne) {
    std::vector<float> progress;
    Load("http://models/tall.zip", &progress);
    ASSERT_FALSE(progress.empty());
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    // Equal neighbours count as sorted, so a value reported twice passes and only a step backwards
    // fails.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // Download done, scene half way: 0.35 + 0.65 x 0.5.
    EXPECT_THAT(progress, ::testing::Contains(::testing::FloatEq(0.675f)));
}

// The same through the app's file downloader from a loopback server.
class GltfLoopbackTest : public ::testing::Test {
protected:
    GltfLoopbackTest() {
        server.On("GET", "/models/tall.zip")
            .Reply(200, Text(testing::ZipBytes({{"tall.gltf", Text(kFixtures / "tall/tall.gltf")},
                                                 {"tall.bin", Text(kFixtures / "tall/tall.bin")}})),
                   "application/zip");
        server.On("GET", "/models/tall.glb").Reply(200, Text(kFixtures / "tall.glb"), "model/gltf-binary");
        // The delay keeps this download open long enough for a test to leave it while the reply is
        // still on its way.
        server.On("GET", "/models/slow.glb").Delay(std::chrono::milliseconds(300)).Reply(200, Text(kFixtures / "tall.glb"));
        server.On("GET", "/models/missing.glb").Reply(404);
    }
    ~GltfLoopbackTest() override {
        // The app's file downloader has a static cache of its own, which the fake does not, so
        // both are cleared to keep downloaded files from reaching another test in the same
        // process.
        GLTFFilesDownloader::ClearCache();
        FileDownloader::ClearCache();
    }
    // A member named Text hides the free functions of that name inside the class. That is why the
    // overload for paths is repeated here; without it the calls with fixture paths in the
    // constructor would not compile.
    static std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }
    static std::string Text(const fs::path& path) { return testing::ReadFile(path); }

    // Shared between the callbacks and the test. The flag is set on an error as well as on
    // completion, so waiting for it ends either way, and the scene pointer tells whether anything
    // was delivered.
    struct Received {
        std::shared_ptr<GLTFSceneWrapper> scene;
        std::vector<float> progress;
        bool ended = false;
    };
    // Returns at once, with the download still running. The callbacks share ownership of the
    // result, so they can write to it after this method has returned. A caller that passes a
    // pointer gets the handle and can dispose it to leave early; otherwise the fixture keeps it.
    std::shared_ptr<Received> Ask(const std::string& path, DisposablePtr* subscription = nullptr) {
        auto received = std::make_shared<Received>();
        auto handle = scenes.DownloadAsset(server.Url(path), [received](float p) { received->progress.push_back(p); })
                          .Subscribe([received](const std::shared_ptr<GLTFSceneWrapper>& scene) { received->scene = scene; },
                                     [received](std::exception_ptr) { received->ended = true; },
                                     [received] { received->ended = true; });
        if (subscription) *subscription = handle;
        else subscriptions.push_back(handle);
        return received;
    }

    testing::TestRuntime runtime;
    testing::LoopbackServer server;
    std::shared_ptr<GLTFFilesDownloader> filesDownloader = std::make_shared<GLTFFilesDownloader>(
        std::make_shared<FileDownloader>(),
        std::make_shared<GLTFFallbackTexture>(GLTFFallbackTexture{std::make_shared<render::Texture2D>(2, 2)}));
    GLTFSceneDownloader scenes{filesDownloader, std::make_shared<GLTFMaterialGenerator>(std::make_shared<NoRuntimeShaders>()),
                               InstantiatorProviderDelegate::KorvanScene()};
    std::vector<DisposablePtr> subscriptions;
};

TEST_F(GltfLoopbackTest, ZippedBinaryAndPlainUrlsLoadFromTheServer) {
    struct Case {
        const char* path;
        int renderers;
        std::size_t requests;
    };
    // The .gltf url is refused by its ending, so it makes no request and still ends at 1.0. The
    // missing file makes one request and has no renderer, and that pair picks the expected 0.65,
    // the scene's share alone. Both loadable files have one request and one renderer and end at
    // 1.0.
    for (const Case& c : {Case{"/models/tall.zip", 1, 1}, Case{"/models/tall.glb", 1, 1},
                          Case{"/models/tall.gltf", 0, 0}, Case{"/models/missing.glb", 0, 1}}) {
        SCOPED_TRACE(c.path);
        auto received = Ask(c.path);
        ASSERT_TRUE(runtime.RunUntil([&] { return received->ended; }));
        ASSERT_TRUE(received->scene && received->scene->Scene);
        EXPECT_EQ(static_cast<int>(received->scene->Scene->GetComponentsInChildren<render::Renderer>(true).size()),
                  c.renderers);
        EXPECT_EQ(server.Requests("GET", c.path).size(), c.requests);
        ASSERT_FALSE(received->progress.empty());
        // A failed download leaves its share unfinished; the scene's share always completes.
        EXPECT_FLOAT_EQ(received->progress.back(), c.requests && !c.renderers ? 0.65f : 1.0f);
    }
}

TEST_F(GltfLoopbackTest, LeavingDuringTheDownloadDeliversNothingAndLeavesNoScene) {
    const auto before = engine::SceneManager::GetActiveScene().GetRootGameObjects().size();
    DisposablePtr subscription;
    auto received = Ask("/models/slow.glb", &subscription);
    runtime.Tick();
    subscription->Dispose();
    // Long enough for the slow reply to arrive and be dropped.
    auto later = Ask("/models/tall.glb");
    ASSERT_TRUE(runtime.RunUntil([&] { return later->ended; }));
    // The wait is twice the slow reply's 300 ms and starts only after the other load has ended. It
    // goes through RunUntil because frames must keep running: in a plain sleep, a late delivery
    // would not be processed and so would not be noticed.
    const auto start = std::chrono::steady_clock::now();
    runtime.RunUntil([&] { return std::chrono::steady_clock::now() - start > std::chrono::milliseconds(600); });
    EXPECT_FALSE(received->scene);
    // This lets go of the wrapper only; the scene object stays among the roots. It is the one
    // extra object allowed below, and a second one would have come from the load that was left.
    later->scene.reset();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().GetRootGameObjects().size(), before + 1);
}

// ---- the spot ----

const JsonDotNetSerializer& Serializer() {
    // Built once, on first use, and shared by all callers. The glTF state types are registered
    // before the converter receives the list, since it is through them that a state read as its
    // base type can come back as a GLTFSpotState.
    static const JsonDotNetSerializer serializer = [] {
        auto types = std::make_shared<SpotStateTypes>();
        RegisterGltfSpotStates(*types);
        return JsonDotNetSerializer(std::vector<std::shared_ptr<IJsonConverter>>{
            std::make_shared<SpotStatesJsonConverter>(types), std::make_shared<ColorJsonConverter>()});
    }();
    return serializer;
}
// The state is passed as a pointer to its base type, the same type Parse asks for, so writing and
// reading go through the same converter and the texts can be compared.
std::string StatesJson(const std::shared_ptr<GLTFSpotState>& state) {
    return Serializer().Serialize(std::shared_ptr<SpotStateBase>(state));
}
std::shared_ptr<SpotStateBase> Parse(const std::string& json) {
    return Serializer().Deserialize<std::shared_ptr<SpotStateBase>>(json);
}
namespace import {
engine::Transform& Node(const GLTFSpotModel& spot, const std::string& name) {
    // Takes the first match, inactive objects included. A missing name throws, because the method
    // returns a reference and has no null to give back.
    for (auto& transform : spot.SceneObject()->GetComponentsInChildren<engine::Transform>(true))
        if (transform->GetGameObject().Name() == name) return *transform;
    throw std::runtime_error("no node " + name);
}
}  // namespace import

class GltfSpotTest : public GltfDownloadTest {
protected:
    GltfSpotTest() {
        // The container gets the very object the base fixture fills, so the urls a spot asks for
        // can be read from the same list, and files added there are the ones it can load.
        project->Bind<IAssetDownloader<DownloadedFile>>().FromInstance(
            std::static_pointer_cast<IAssetDownloader<DownloadedFile>>(files));
        project->Bind<IRuntimeShaders>().FromInstance(std::static_pointer_cast<IRuntimeShaders>(std::make_shared<NoRuntimeShaders>()));
        project->Bind<ILocalizationProvider>().To<LocalizationProvider>().AsSingle();
        project->Bind<ISpaceInputModel>().To<SpaceInputModel>().AsSingle();
        project->Bind<ActionFactory>().FromInstance(std::static_pointer_cast<ActionFactory>(std::make_shared<NoActions>()));
        project->Initialize();
        files->files["http://models/triangle.zip"] = testing::ZipBytes({{"triangle.gltf", Text(kFixtures / "triangle.gltf")}});
    }
    // This runs before the base destructor, so the container is disposed while the runtime and the
    // fake files still exist, and the cache is cleared after that.
    ~GltfSpotTest() override { project->Dispose(); }

    std::shared_ptr<GLTFSpotModel> Create(const std::string& url, int heightInCm, bool recalculatePivot,
                                          const std::string& olderField = {}) {
        // The record goes through JSON and the core serializer, so the field names are tested
        // along with the spot. The type 16 written here is the number a captured state later
        // carries. The older field goes into textBlob, from which a spot can also take its url.
        const nlohmann::json json = {{"type", 16},           {"uuid", Guid::NewGuid().ToString()},
                                     {"gltfUrl", url},       {"textBlob", olderField},
                                     {"model3DHeight", heightInCm}, {"calculatePivot", recalculatePivot}};
        auto record = std::dynamic_pointer_cast<GltfSpotResponse>(
            testing::CoreSerializer().Deserialize<std::shared_ptr<SpotResponse>>(json.dump()));
        auto spot = std::dynamic_pointer_cast<GLTFSpotModel>(
            di::CreateFromTemplate<ISpotModel>(*project, *GltfSpotTemplate(), nullptr, record));
        spot->IsActiveSelf().SetValue(true);
        return spot;
    }

    // The model is the first child of the view's content container, so this may be called only
    // after a load has finished.
    static engine::Transform& ModelOf(const GLTFSpotModel& spot) {
        auto& content = spot.SceneObject()->GetComponent<GLTFSpotView>()->ContentContainer->GetTransform();
        return content.GetChild(0);
    }
    // The command answers through a callback during the call. If it never answers, the -1 remains,
    // which cannot be taken for a height. The cast needs a float exactly; any other type inside
    // the value throws.
    static float ScaleState(const GLTFSpotModel& spot) {
        float height = -1;
        spot.GetScaleState().Execute([&](std::any value) { height = std::any_cast<float>(value); });
        return height;
    }
    static std::string ScaleString(const GLTFSpotModel& spot) {
        std::string text;
        spot.GetScaleString().Execute([&](std::string value) { text = std::move(value); });
        return text;
    }

    std::shared_ptr<di::DiContainer> project = di::DiContainer::Create();
};

// The tall fixture: a triangle 2 m high whose bounds centre is (0, 1, 0).
TEST_F(GltfSpotTest, TheModelStandsAtItsHeightAroundItsPivotAndFollowsScaleGestures) {
    // The wanted height is 100 cm, or 1 m, and the model is 2 m high, so the scale is 1 / 2 = 0.5.
    // The centre at 1 m is scaled to 0.5 m, and moving it onto the origin puts the model at y =
    // -0.5.
    auto spot = Create("http://models/tall.zip", 100, true);
    spot->Load().Execute();
    EXPECT_EQ(spot->LoadState().Value(), LoadStates::Loading);
    Settle();
    ASSERT_EQ(spot->LoadState().Value(), LoadStates::Loaded);
    EXPECT_FLOAT_EQ(spot->LoadProgress().Value(), 1.0f);
    EXPECT_FLOAT_EQ(spot->OriginalHeightInMeters().Value(), 2.0f);
    auto& model = ModelOf(*spot);
    EXPECT_TRUE(model.GetGameObject().ActiveSelf());
    EXPECT_TRUE(Approximately(model.LocalScale(), Vector3(0.5f)));
    EXPECT_TRUE(Approximately(model.LocalPosition(), Vector3(0, -0.5f, 0)));
    EXPECT_EQ(ScaleString(*spot), "100cm");

    // The command takes the height at the start of the gesture and a factor: 1 m x 2 = 2 m. That
    // equals the model's own height, so the scale becomes 1 and the full centre offset of 1 m
    // applies.
    spot->UpdateScale().Execute({std::any(ScaleState(*spot)), 2.0f});
    EXPECT_FLOAT_EQ(spot->Response()->HeightInMeters(), 2.0f);
    EXPECT_TRUE(Approximately(model.LocalScale(), Vector3(1.0f)));
    EXPECT_TRUE(Approximately(model.LocalPosition(), Vector3(0, -1, 0)));
    // The view's box shows the new size, centred like the model.
    auto bounds = spot->SceneObject()->GetComponent<GLTFSpotView>()->Bounds;
    EXPECT_TRUE(Approximately(bounds->LocalScale(), Vector3(2.0f)));
    EXPECT_TRUE(Approximately(bounds->LocalPosition(), Vector3(0, -1, 0)));

    // A factor of 0 would give a height of 0; the result is held at 0.001 m, so the model keeps a
    // scale above zero.
    spot->UpdateScale().Execute({std::any(ScaleState(*spot)), 0.0f});
    EXPECT_FLOAT_EQ(spot->Response()->HeightInMeters(), 0.001f);

    // Loaded: another Load does nothing.
    files->asked.clear();
    spot->Load().Execute();
    Settle();
    EXPECT_TRUE(files->asked.empty());
}

TEST_F(GltfSpotTest, WithoutAHeightTheModelKeepsItsOwnSizeAndOrigin) {
    // A height of 0 stands for no height set. The scale stays 1, and the scale state gives the
    // measured 2 m, so a gesture still has a start value. With the pivot flag off, the centre at 1
    // m is not moved to the origin.
    auto spot = Create("", 0, false, "http://models/TALL.GLB");
    EXPECT_TRUE(Approximately(spot->Response()->Size(), Vector3(0.35f)));
    spot->Load().Execute();
    Settle();
    ASSERT_EQ(spot->LoadState().Value(), LoadStates::Loaded);
    EXPECT_EQ(files->asked, std::vector<std::string>{"http://models/TALL.GLB"});
    auto& model = ModelOf(*spot);
    EXPECT_TRUE(Approximately(model.LocalScale(), Vector3(1.0f)));
    EXPECT_TRUE(Approximately(model.LocalPosition(), Vector3(0.0f)));
    EXPECT_FLOAT_EQ(ScaleState(*spot), 2.0f);
}

TEST_F(GltfSpotTest, AnUnusableUrlStillLoadsWithAnEmptySceneAndNoHeight) {
    Warnings warnings;
    // A height of 1.5 m is wanted while the empty scene measures 0, so the ratio used for scaling
    // has no usable value here. The load must still end as Loaded, with the failure visible only
    // in the log.
    auto spot = Create("http://models/missing.zip", 150, false);
    spot->Load().Execute();
    Settle();
    EXPECT_EQ(spot->LoadState().Value(), LoadStates::Loaded);
    EXPECT_FLOAT_EQ(spot->OriginalHeightInMeters().Value(), 0.0f);
    EXPECT_EQ(ModelOf(*spot).GetGameObject().Name(), GLTFSceneDownloader::kEmptySceneName);
    EXPECT_THAT(warnings.All(), HasSubstr("404 for http://models/missing.zip"));
}

TEST_F(GltfSpotTest, AnimationsPlayAndTheirStateRoundTrips) {
    auto spot = Create("http://models/triangle.zip", 0, false);
    // Before the load no animation is known, so Pause is disabled; it becomes available once the
    // loaded model turns out to contain one.
    EXPECT_FALSE(spot->Pause().CanExecute().Value());
    spot->Load().Execute();
    Settle();
    ASSERT_TRUE(spot->ContainsAnimations().Value());
    EXPECT_TRUE(spot->Pause().CanExecute().Value());
    auto animation = ModelOf(*spot).GetComponentsInChildren<engine::Animation>(true).at(0);
    EXPECT_TRUE(animation->IsPlaying());

    // Scripts hear of every capture and every applied state, with the state itself.
    std::vector<std::pair<std::string, AnimationsBasedSpotState*>> heard;
    CompositeDisposable listening;
    listening.Add(spot->AnimationUpdate().Subscribe(
        [&heard](const std::shared_ptr<AnimationsBasedSpotState>& s) { heard.emplace_back("update", s.get()); }));
    listening.Add(spot->AnimationSet().Subscribe(
        [&heard](const std::shared_ptr<AnimationsBasedSpotState>& s) { heard.emplace_back("set", s.get()); }));

    // The caller passes in the result object and the command fills it during the call, so it can
    // be read on the next line without running a frame.
    auto captured = std::make_shared<SpotStateResult>();
    spot->GetState().Execute(captured);
    auto state = std::dynamic_pointer_cast<GLTFSpotState>(captured->Value());
    ASSERT_TRUE(state);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], std::make_pair(std::string("update"), static_cast<AnimationsBasedSpotState*>(state.get())));
    EXPECT_EQ(state->Type, 16);
    EXPECT_EQ(state->Uuid, spot->Uuid().ToString());
    const std::string json = StatesJson(state);
    EXPECT_THAT(json, HasSubstr("\"slide\""));

    auto copy = std::dynamic_pointer_cast<GLTFSpotState>(Parse(json));
    ASSERT_TRUE(copy);
    // Comparing the two texts covers every field that is written, without needing an equality
    // operator on the states.
    EXPECT_EQ(StatesJson(copy), json);
    // Applied to the spot, the received state puts the clip where it was captured.
    Settle(20);
    spot->SetState().Execute(SpotSetStateArgs{copy, SetStateOptions{}});
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1], std::make_pair(std::string("set"), static_cast<AnimationsBasedSpotState*>(copy.get())));
    ASSERT_TRUE(copy->Animations);
    const auto& clip = copy->Animations->at(0).ClipStates.at(0);
    EXPECT_EQ(clip.ClipName, "slide");
    // Read straight after the state was applied, with no frame in between, so the clip has not
    // moved on. The frames run before that had carried it past the captured time. Both values are
    // fractions of the clip's length, and the tolerance is 0.05 of it.
    EXPECT_NEAR(animation->States()[0]->NormalizedTime(), clip.Time, 0.05f);

    spot->Pause().Execute();
    // One frame passes before the position is taken, so that any movement still due from the pause
    // lands first. The frames after it must then leave the node where it is.
    runtime.Tick();
    const Vector3 paused = import::Node(*spot, "Tri").LocalPosition();
    Settle();
    EXPECT_TRUE(Approximately(import::Node(*spot, "Tri").LocalPosition(), paused));
}

}  // namespace
}  // namespace korvan
