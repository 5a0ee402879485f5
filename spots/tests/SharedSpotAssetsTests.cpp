// Spots of one space sharing OBJ models and asset packages: one load per url, the loaded objects
// for the first receiver, copies for every later one, and a fresh load after the caches clear.

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/testing/SourceDir.h"
#include "core/actions/Actions.h"
#include "core/data/LocalizationProvider.h"
#include "core/input/SpaceInputModel.h"
#include "core/tests/json/TestSerializers.h"
#include "platform/di/GameObjectContext.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/render/Renderer.h"
#include "platform/rx/Creation.h"
#include "platform/testing/LoopbackServer.h"
#include "platform/testing/TestRuntime.h"
#include "spots/assetpackage/AssetBundleSpot.h"
#include "spots/assetpackage/SharedAssetBundleDownloading.h"
#include "spots/assets/AssetDownloaders.h"
#include "spots/assets/AssetInstallers.h"
#include "spots/obj/OBJModelSpot.h"
#include "spots/obj/SharedOBJLoading.h"
#include "spots/tests/GltfTestDoubles.h"

namespace korvan {
namespace {

namespace fs = std::filesystem;
const fs::path kFixtures = korvan::testing::SourceDir() + "/testdata/obj";

// A project with the app's cache clearing and a space container with its shared requests.
class SharedSpotAssetsTest : public ::testing::Test {
protected:
    // Initialises the project and then makes the space container from it, so a derived SetUp has
    // to bind its downloaders before calling this. The shared requests are installed in the space,
    // while the cache clearing belongs to the project.
    void BindProject() {
        project->Install<CacheClearingInstaller>();
        project->Bind<ILocalizationProvider>().To<LocalizationProvider>().AsSingle();
        project->Bind<ISpaceInputModel>().To<SpaceInputModel>().AsSingle();
        project->Bind<ActionFactory>().FromInstance(std::static_pointer_cast<ActionFactory>(std::make_shared<testing::NoActions>()));
        project->Initialize();
        space = project->CreateSubContainer();
        space->Install<SharedAssetDownloadersInstaller>();
        space->Install<SharedAssetBundleDownloadersInstaller>();
        space->Install<SharedOBJLoadingInstaller>();
        space->Initialize();
    }
    // The space goes first because it was created from the project. It is still null when SetUp
    // stopped before BindProject.
    ~SharedSpotAssetsTest() override {
        if (space) space->Dispose();
        project->Dispose();
    }

    // Makes a spot the way a record from the backend would: the JSON is read as a general
    // SpotResponse and then cast. The JSON must therefore describe a TRecord, and the template
    // must yield a TModel, or the casts give null.
    template <typename TModel, typename TRecord>
    std::shared_ptr<TModel> Create(const nlohmann::json& json, const engine::Template& from) {
        auto record = std::dynamic_pointer_cast<TRecord>(
            testing::CoreSerializer().Deserialize<std::shared_ptr<SpotResponse>>(json.dump()));
        auto spot = std::dynamic_pointer_cast<TModel>(di::CreateFromTemplate<ISpotModel>(*space, from, nullptr, record));
        spot->IsActiveSelf().SetValue(true);
        return spot;
    }
    // Starts all the loads before waiting for any of them, so that requests for one url can
    // overlap and be shared.
    template <typename TModel>
    void LoadAll(const std::vector<std::shared_ptr<TModel>>& spots) {
        for (const auto& spot : spots) spot->Load().Execute();
        // The wait ends when no spot is Loading, which a failed load satisfies too. The check
        // after it tells Loaded from Failed.
        ASSERT_TRUE(runtime.RunUntil([&] {
            for (const auto& spot : spots)
                if (spot->LoadState().Value() == LoadStates::Loading) return false;
            return true;
        }));
        for (const auto& spot : spots) ASSERT_EQ(spot->LoadState().Value(), LoadStates::Loaded);
    }
    // Calls the project's controller directly, so a test can choose the moment at which the caches
    // clear.
    void ClearCachesAsWhenAllSpacesLoaded() { project->Resolve<ClearCachesController>()->ForceNotifyAllSpacesLoaded(); }

    // Declared first and so destroyed last, after both containers.
    testing::TestRuntime runtime;
    std::shared_ptr<di::DiContainer> project = di::DiContainer::Create();
    std::shared_ptr<di::DiContainer> space;
};

// ---- OBJ models

class SharedOBJSpotsTest : public SharedSpotAssetsTest {
protected:
    // The downloaders here are real ones that fetch from the loopback server, so the number of
    // requests it received shows how many loads took place.
    void SetUp() override {
        server.On("GET", "/models/tall.obj").Reply(200, testing::ReadFile(kFixtures / "tall.obj"));
        project->Bind<IAssetDownloader<ByteArray>>().To<BytesDownloader>().AsSingle();
        project->Bind<IAssetDownloader<render::Texture2D>>().To<Texture2DDownloader>().AsSingle();
        BindProject();
    }
    // Each call makes a new uuid but keeps the url, so the spots are different and only the model
    // file is common to them.
    std::shared_ptr<OBJModelSpotModel> Spot() {
        return Create<OBJModelSpotModel, OBJModelSpotResponse>({{"type", 7},
                                          {"uuid", Guid::NewGuid().ToString()},
                                          {"objUrl", server.Url("/models/tall.obj")},
                                          {"size", {{"x", 1}, {"y", 1}, {"z", 1}}}},
                                         *ObjModelSpotTemplate());
    }

    // The meshes a model draws: a copy draws those of its source, every read makes new ones.
    static std::vector<const render::Mesh*> Meshes(const engine::Ref<engine::GameObject>& model) {
        // The pointers serve as identities: two equal lists mean the same mesh objects in the same
        // order, not merely meshes of the same shape.
        std::vector<const render::Mesh*> meshes;
        for (const auto& renderer : model->GetComponentsInChildren<render::Renderer>(true))
            meshes.push_back(renderer->DrawnMesh());
        return meshes;
    }
    // Scene roots other than the spots that draw one of `meshes`: models left over by a copy.
    static int StrayHolders(const std::vector<const render::Mesh*>& meshes,
                            const std::vector<std::shared_ptr<OBJModelSpotModel>>& spots) {
        // Counts matching renderers, not roots: a leftover root that draws two of the meshes adds
        // 2. The caller only needs to know whether the result is 0.
        int strays = 0;
        for (const auto& root : engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
            bool isSpot = false;
            for (const auto& spot : spots) isSpot = isSpot || root == spot->SceneObject();
            if (isSpot) continue;
            for (const auto* mesh : Meshes(root))
                if (std::find(meshes.begin(), meshes.end(), mesh) != meshes.end()) ++strays;
        }
        return strays;
    }

    testing::LoopbackServer server;
};

// Goes through both halves of the sharing: two loads before the caches clear, then one load after
// it.
TEST_F(SharedOBJSpotsTest, TwoSpotsWithOneUrlShareOneLoadAndTheSecondGetsACopyUntilTheCachesClear) {
    auto first = Spot();
    auto second = Spot();
    LoadAll<OBJModelSpotModel>({first, second});
    // Both spots are loaded by now, so a single request means the second one was served from the
    // first one's load.
    EXPECT_EQ(server.Requests("GET", "/models/tall.obj").size(), 1u);

    const auto original = first->OBJModel().Value();
    const auto copy = second->OBJModel().Value();
    ASSERT_TRUE(original && copy);
    EXPECT_NE(copy, original);
    const auto read = Meshes(original);
    ASSERT_FALSE(read.empty());
    EXPECT_EQ(Meshes(copy), read);  // one read: the second spot draws the first one's meshes
    // The copy started at the origin at scale 1, then took its own spot's placement.
    EXPECT_EQ(copy->GetTransform().LocalScale(), Vector3(1, 1, 1));
    EXPECT_EQ(copy->GetTransform().LocalRotation(), QuaternionIdentity);
    // Different parents show that the copy was moved under its own spot and not left beside its
    // source.
    EXPECT_NE(copy->GetTransform().Parent(), original->GetTransform().Parent());

    // After every space has loaded, a reset of the first spot reads the file again and keeps the
    // read model itself: no copy, nothing left behind.
    ClearCachesAsWhenAllSpacesLoaded();
    // Only the first spot goes back to None, which lets it load again. The second keeps the copy
    // it already has.
    first->LoadState().SetValue(LoadStates::None);
    LoadAll<OBJModelSpotModel>({first});
    // Two more frames run before the scene is searched, so that work put off to a later frame does
    // not distort the result.
    runtime.Tick(2);
    const auto reread = Meshes(first->OBJModel().Value());
    // The same number of meshes with different pointers means the same file was read anew, where a
    // copy would have drawn the old meshes.
    ASSERT_EQ(reread.size(), read.size());
    EXPECT_NE(reread, read);
    EXPECT_EQ(StrayHolders(reread, {first, second}), 0);
    first->Dispose();
    second->Dispose();
}

// ---- asset packages

// Delivers two unpacked objects with their own placements for every download it is asked for.
class FakePackages final : public IAssetDownloader<AssetBundleWrapper> {
public:
    // Ignores the url and answers at once, so no server is needed and the count equals the number
    // of times the sharing code really asked.
    rx::Observable<std::shared_ptr<AssetBundleWrapper>> DownloadAsset(const std::string&, std::function<void(float)> progress) override {
        ++downloads;
        if (progress) progress(1.0f);
        auto bundle = std::make_shared<AssetBundleWrapper>();
        for (int i = 0; i < 2; ++i) {
            // The parts differ on purpose: part0 is at (1, 2, 3), turned 30 degrees about y with
            // scale 2, and part1 is at (2, 2, 3), turned 60 degrees with scale 3. A copy that lost
            // its placement or swapped its order would not match.
            auto object = engine::GameObject::Create("part" + std::to_string(i));
            auto& transform = object->GetTransform();
            transform.SetLocalPosition(Vector3(1.0f + i, 2, 3));
            transform.SetLocalRotation(EulerToQuaternion(Vector3(0, 30.0f * (i + 1), 0)));
            transform.SetLocalScale(Vector3(2.0f + i));
            bundle->SceneObjects.push_back(object);
        }
        // Kept so that a test can compare a spot's objects with the very ones delivered most
        // recently.
        last = bundle;
        return rx::Return(bundle);
    }
    int downloads = 0;
    std::shared_ptr<AssetBundleWrapper> last;
};

class SharedAssetBundleSpotsTest : public SharedSpotAssetsTest {
protected:
    void SetUp() override {
        // Binds the fixture's own instance, so the test can read its download count and last
        // bundle.
        project->Bind<IAssetDownloader<AssetBundleWrapper>>().FromInstance(
            std::static_pointer_cast<IAssetDownloader<AssetBundleWrapper>>(packages));
        BindProject();
    }
    std::shared_ptr<AssetBundleSpotModel> Spot() {
        return Create<AssetBundleSpotModel, AssetBundleSpotResponse>(
            {{"type", 9}, {"uuid", Guid::NewGuid().ToString()}, {"standalonePackage", "http://packages/garden.zip"}},
            *AssetBundleSpotTemplate());
    }
    std::shared_ptr<FakePackages> packages = std::make_shared<FakePackages>();
};

// The OBJ test's counterpart for packages, where one download gives several objects and each copy
// must keep the placement of its source.
TEST_F(SharedAssetBundleSpotsTest, TwoSpotsWithOneUrlShareOneDownloadAndTheSecondGetsCopiesInPlace) {
    auto first = Spot();
    auto second = Spot();
    LoadAll<AssetBundleSpotModel>({first, second});
    EXPECT_EQ(packages->downloads, 1);

    auto sources = first->SceneObjects().Value();
    auto copies = second->SceneObjects().Value();
    ASSERT_TRUE(sources && copies);
    ASSERT_EQ(copies->size(), sources->size());
    // Compares the references themselves, in order: the first spot holds the delivered objects,
    // not copies.
    EXPECT_EQ(*sources, packages->last->SceneObjects);
    for (size_t i = 0; i < sources->size(); ++i) {
        const auto& source = (*sources)[i];
        const auto& copy = (*copies)[i];
        ASSERT_TRUE(source && copy) << i;
        EXPECT_NE(copy, source);
        EXPECT_EQ(copy->Name(), source->Name());
        // Unlike the OBJ copy, which starts at the origin, these copies must repeat the local
        // placement they were delivered with.
        EXPECT_EQ(copy->GetTransform().LocalPosition(), source->GetTransform().LocalPosition()) << i;
        EXPECT_EQ(copy->GetTransform().LocalRotation(), source->GetTransform().LocalRotation()) << i;
        EXPECT_EQ(copy->GetTransform().LocalScale(), source->GetTransform().LocalScale()) << i;
    }

    // The counts restart once every space has loaded: a reset spot downloads again and gets the
    // delivered objects themselves.
    ClearCachesAsWhenAllSpacesLoaded();
    first->LoadState().SetValue(LoadStates::None);
    LoadAll<AssetBundleSpotModel>({first});
    EXPECT_EQ(packages->downloads, 2);
    ASSERT_TRUE(first->SceneObjects().Value());
    // The second download has replaced `last`, so this fails if the spot still holds the earlier
    // objects or was given copies of the new ones.
    EXPECT_EQ(*first->SceneObjects().Value(), packages->last->SceneObjects);
    first->Dispose();
    second->Dispose();
}

}  // namespace
}  // namespace korvan
