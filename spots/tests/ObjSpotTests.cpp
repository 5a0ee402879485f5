// OBJ models: the reader, the textures and merged MTL materials, the local file, and the spot
// built from its template.

#include <filesystem>
#include <map>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/testing/SourceDir.h"
#include "core/actions/Actions.h"
#include "core/data/LocalizationProvider.h"
#include "core/input/SpaceInputModel.h"
#include "core/tests/json/TestSerializers.h"
#include "platform/di/GameObjectContext.h"
#include "platform/engine/Application.h"
#include "platform/engine/Files.h"
#include "platform/render/Renderer.h"
#include "platform/rx/Creation.h"
#include "platform/rx/FrameOperators.h"
#include "platform/testing/LoopbackServer.h"
#include "platform/testing/TestRuntime.h"
#include "spots/assets/AssetDownloaders.h"
#include "spots/obj/OBJLoading.h"
#include "spots/obj/OBJModelSpot.h"
#include "spots/tests/FakeBytesDownloader.h"
#include "spots/tests/ShaderBundleFixtures.h"

namespace korvan {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Exercises OBJ models at three depths: the OBJ and MTL readers on plain text, whole spots fed by
// in-memory downloaders, and one spot fed by the app's own downloaders from a loopback server. The
// fixture binds its fakes into a container, makes a spot from a JSON record and the template, runs
// its Load command and lets the runtime go on until the state is no longer Loading. Tests steer a
// load by changing the fake's files or frame counts beforehand, then read the model, its
// renderers, the scale and the error. The place and the reuse of the spot's local file are checked
// as well.
const fs::path kFixtures = korvan::testing::SourceDir() + "/testdata/obj";
// An absolute folder that may be absent; the test that reads it skips itself then.
const fs::path kSamples = "/work/shared/testdata/models/obj";

ByteArray Bytes(const std::string& text) { return {text.begin(), text.end()}; }
ByteArray FileBytes(const fs::path& path) { return Bytes(testing::ReadFile(path)); }

// ---- the reader

TEST(ObjReader, SharesCornersAndSplitsFacesByMaterial) {
    std::istringstream text(testing::ReadFile(kFixtures / "tall.obj"));
    // The names are given in the reverse of the order in which the MTL file defines them, so an
    // index taken from the file's order would show up as wrong: Body has to be 1 here and Trim 0.
    const auto model = ReadObj(text, {"Trim", "Body"});
    ASSERT_EQ(model.meshes.size(), 2u);
    const auto& body = model.meshes[0];
    EXPECT_EQ(body.name, "body");
    // A quad: four shared corners, two triangles, with the file's uvs and normals.
    EXPECT_EQ(body.vertices.size(), 4u);
    // Uvs and normals run parallel to the vertices, one of each per shared corner.
    EXPECT_EQ(body.uv.size(), 4u);
    EXPECT_EQ(body.normals.size(), 4u);
    ASSERT_EQ(body.subMeshes.size(), 1u);
    // Two triangles of three indices each; with only 4 vertices, the two corners on the diagonal
    // are used twice.
    EXPECT_EQ(body.subMeshes[0].size(), 6u);
    // Indices into the names given, whatever order they came in.
    EXPECT_EQ(body.subMeshMaterials, std::vector<int>{1});
    EXPECT_EQ(model.meshes[1].subMeshMaterials, std::vector<int>{0});

    // Names the file uses but the read was not given have no material.
    std::istringstream again(testing::ReadFile(kFixtures / "tall.obj"));
    // Code that indexes a material list by this value has to test for -1 first. The first read
    // consumed its stream, hence the second one.
    EXPECT_EQ(ReadObj(again, {}).meshes[0].subMeshMaterials, std::vector<int>{-1});
}

TEST(ObjReader, FacesNamingMissingVerticesFailWithTheFault) {
    // OBJ counts vertices from one, so three v lines allow 1 to 3 and the 9 is out of range.
    std::istringstream text("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 9\n");
    try {
        ReadObj(text, {});
        // Reached only if nothing was thrown; without it a reader that accepts the face would
        // pass.
        FAIL() << "read";
    } catch (const ObjReadError& error) {
        // The message gives the number as the file writes it, not a zero-based 8.
        EXPECT_THAT(error.what(), HasSubstr("vertex 9"));
    }
}

TEST(ObjReader, MtlMaterialsKeepTheirNamesColoursAndMaps) {
    const auto materials = ReadMtl(testing::ReadFile(kFixtures / "tall.mtl"));
    ASSERT_EQ(materials.size(), 2u);
    EXPECT_EQ(materials[0].name, "Body");
    // The path stays as the MTL file has it, folder included, because a spot matches it against
    // the names in its texture list.
    EXPECT_EQ(materials[0].diffuseTexture, "textures/skin.png");
    EXPECT_EQ(materials[1].name, "Trim");
    EXPECT_FLOAT_EQ(materials[1].diffuse.g, 0.0f);
    // A text that defines no material is an empty result, not an error.
    EXPECT_TRUE(ReadMtl("# nothing but a comment\n").empty());
}

// ---- fakes and the spot fixture

// Makes a 2 x 2 texture named after its url.
class FakeTextureDownloader final : public IAssetDownloader<render::Texture2D> {
public:
    // Urls in the order of the requests, repeats included, so a test can check both what was
    // fetched and how often.
    std::vector<std::string> asked;

    rx::Observable<std::shared_ptr<render::Texture2D>> DownloadAsset(const std::string& uri,
                                                                     std::function<void(float)> progress) override {
        // Noted when the download is asked for, not when its observable is subscribed to.
        asked.push_back(uri);
        // The texture comes a frame later, so a load passes through its Loading state. The url is
        // captured by value because the referenced string may be gone by then.
        return rx::NextFrame().Select([uri, progress](const rx::Unit&) {
            if (progress) progress(1.0f);
            auto texture = std::make_shared<render::Texture2D>(2, 2);
            // The name lets a test tell which download a material's texture came from.
            texture->SetName(uri);
            return texture;
        });
    }
};

// Fills the ActionFactory binding. It answers each response with null, so it never makes an
// action.
class NoActions final : public ActionFactory {
public:
    std::shared_ptr<IAction> Create(const std::shared_ptr<ActionResponse>&) const override { return nullptr; }
};

// Holds the fakes, the container and the runtime for tests of whole spots. GoogleTest builds a new
// fixture for each test, so files, frame counts and request lists changed in one test do not reach
// the next.
class ObjSpotTest : public ::testing::Test {
protected:
    ObjSpotTest() {
        bytes->files["http://models/tall.obj"] = FileBytes(kFixtures / "tall.obj");
        // The tall model's file name in another folder, but with the flat model's bytes: a spot
        // that reused a local file by name alone would show the wrong one.
        bytes->files["http://models/other/tall.obj"] = FileBytes(kFixtures / "flat.obj");
        bytes->files["http://models/flat.obj"] = FileBytes(kFixtures / "flat.obj");
        bytes->files["http://models/tall.mtl"] = FileBytes(kFixtures / "tall.mtl");
        bytes->files["http://models/second.mtl"] = FileBytes(kFixtures / "second.mtl");
        // An empty entry is a download that succeeds without bytes. A url that has no entry at all
        // fails with a 404 message instead.
        bytes->files["http://models/empty.obj"] = {};
        // One vertex and a face that needs three: index 1 is fine, so the first fault is vertex 2.
        bytes->files["http://models/broken.obj"] = Bytes("v 0 0 0\nf 1 2 3\n");
        bytes->files["http://models/broken.mtl"] = Bytes("newmtl A\nmap_Kd -bm\n");
        // The casts turn each fake into the interface it is bound as. The fixture keeps the
        // concrete pointers, which is how tests can still change the files after the binding.
        project->Bind<IAssetDownloader<ByteArray>>().FromInstance(std::static_pointer_cast<IAssetDownloader<ByteArray>>(bytes));
        project->Bind<IAssetDownloader<render::Texture2D>>().FromInstance(
            std::static_pointer_cast<IAssetDownloader<render::Texture2D>>(textures));
        project->Bind<ILocalizationProvider>().To<LocalizationProvider>().AsSingle();
        project->Bind<ISpaceInputModel>().To<SpaceInputModel>().AsSingle();
        project->Bind<ActionFactory>().FromInstance(std::static_pointer_cast<ActionFactory>(std::make_shared<NoActions>()));
        project->Initialize();
    }
    // The container is disposed in this body, before any member is destroyed, so the runtime is
    // still there for whatever the disposal does.
    ~ObjSpotTest() override { project->Dispose(); }

    // The JSON is read as a general SpotResponse; type 7 makes the serializer give an
    // OBJModelSpotResponse, from which the template builds the model. A uuid given by the caller
    // is kept, so that two spots can have the same one; otherwise each spot gets its own. Nothing
    // is loaded yet.
    std::shared_ptr<OBJModelSpotModel> Create(nlohmann::json json) {
        json["type"] = 7;
        if (!json.contains("uuid")) json["uuid"] = Guid::NewGuid().ToString();
        auto record = std::dynamic_pointer_cast<OBJModelSpotResponse>(
            testing::CoreSerializer().Deserialize<std::shared_ptr<SpotResponse>>(json.dump()));
        auto spot = std::dynamic_pointer_cast<OBJModelSpotModel>(
            di::CreateFromTemplate<ISpotModel>(*project, *ObjModelSpotTemplate(), nullptr, record));
        // The loopback test loads a spot without this step, so a load does not depend on it.
        spot->IsActiveSelf().SetValue(true);
        return spot;
    }
    // Loads and waits for the end of the load (the reader runs on a worker).
    void LoadAndWait(OBJModelSpotModel& spot) {
        spot.Load().Execute();
        // Any state but Loading ends the wait, a failure included, so callers must check which end
        // it was. A failed ASSERT leaves only this method, and the calling test goes on.
        ASSERT_TRUE(runtime.RunUntil([&] { return spot.LoadState().Value() != LoadStates::Loading; }));
    }

    // The transform that carries the fitted scale and the mirroring in x. The loaded model is its
    // child, so the model's own scale does not show either.
    static engine::Transform& Content(const OBJModelSpotModel& spot) {
        return spot.SceneObject()->GetComponent<OBJModelSpotView>()->ContentContainer->GetTransform();
    }
    // Needs a loaded model, since OBJModel is followed without a check. The true argument takes in
    // inactive objects. For the tall model, tests count on the body coming first and the trim
    // second.
    static std::vector<engine::Ref<render::Renderer>> Renderers(const OBJModelSpotModel& spot) {
        return spot.OBJModel().Value()->GetComponentsInChildren<render::Renderer>(true);
    }
    // LoadError holds an exception pointer, whose message can be read only by throwing it again.
    // No error gives an empty text, so this can be streamed into a failed check at any time.
    static std::string ErrorOf(const OBJModelSpotModel& spot) {
        try {
            if (spot.LoadError().Value()) std::rethrow_exception(spot.LoadError().Value());
        } catch (const std::exception& error) {
            return error.what();
        }
        return {};
    }
    // The command hands its state to a callback as std::any, and any_cast throws unless that is
    // exactly a float. If the callback is not run, the result is -1, which no real height can be.
    static float ScaleState(const OBJModelSpotModel& spot) {
        float height = -1;
        spot.GetScaleState().Execute([&](std::any value) { height = std::any_cast<float>(value); });
        return height;
    }

    // Declared first, so it is built before the other members and destroyed after them.
    testing::TestRuntime runtime;
    // Tests set files for the answers and frames for the delay of a url, and read asked for the
    // requests made.
    std::shared_ptr<testing::FakeBytesDownloader> bytes = std::make_shared<testing::FakeBytesDownloader>();
    std::shared_ptr<FakeTextureDownloader> textures = std::make_shared<FakeTextureDownloader>();
    std::shared_ptr<di::DiContainer> project = di::DiContainer::Create();
};

// Create takes its JSON by value, so the type and uuid added there leave this constant alone. A
// test that needs another entry copies it first.
const nlohmann::json kTallWithMaterials = {
    {"objUrl", "http://models/tall.obj"},
    {"size", {{"x", 0.5}, {"y", 0.5}, {"z", 0.5}}},
    {"objMtls", {{{"name", "tall.mtl"}, {"url", "http://models/tall.mtl"}}}},
    // Folders written with backslashes still match the MTL file's forward slashes.
    {"objTextures", {{{"name", "textures\\skin.png"}, {"url", "http://textures/skin.png"}}, {{"name", "unused.png"}}}},
};

TEST_F(ObjSpotTest, AModelWithMaterialsAndTexturesStandsAtTheSizeWithXMirrored) {
    auto spot = Create(kTallWithMaterials);
    std::vector<float> progress;
    // Subscribed before the load starts, so that the sorted check sees its early steps too.
    auto watch = spot->LoadProgress().Subscribe([&](float value) { progress.push_back(value); });
    LoadAndWait(*spot);
    // The callback writes to a local vector, so the subscription ends while that vector is still
    // there.
    watch->Dispose();
    ASSERT_EQ(spot->LoadState().Value(), LoadStates::Loaded) << ErrorOf(*spot);
    EXPECT_FLOAT_EQ(spot->LoadProgress().Value(), 1.0f);
    // Equal neighbours pass; only progress that goes back fails.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // The entry without a url starts no download.
    EXPECT_EQ(textures->asked, std::vector<std::string>{"http://textures/skin.png"});

    // 2 m tall, a 0.5 m box: a quarter, mirrored in x.
    EXPECT_TRUE(Approximately(Content(*spot).LocalScale(), Vector3(-0.25f, 0.25f, 0.25f)));
    auto model = spot->OBJModel().Value();
    ASSERT_TRUE(model);
    EXPECT_TRUE(model->ActiveSelf());
    // Comparing addresses shows that the model hangs directly below the container that applies the
    // scale.
    EXPECT_EQ(&model->GetTransform().Parent()->GetGameObject(), &Content(*spot).GetGameObject());

    const auto renderers = Renderers(*spot);
    ASSERT_EQ(renderers.size(), 2u);
    auto body = renderers[0]->SharedMaterial();
    EXPECT_EQ(body->Name(), "Body");
    ASSERT_TRUE(body->GetMainTexture());
    // The fake names a texture after its url, so this also proves that the backslashed entry was
    // matched to the MTL file's path.
    EXPECT_EQ(body->GetMainTexture()->Name(), "http://textures/skin.png");
    EXPECT_EQ(renderers[1]->SharedMaterial()->Name(), "Trim");

    // Scale gestures work in whole centimetres, never below one.
    spot->UpdateScale().Execute({std::any(ScaleState(*spot)), 1.237f});
    // 0.5 m times 1.237 is 0.6185 m, which rounds to 62 cm.
    EXPECT_TRUE(Approximately(spot->Response()->Size(), Vector3(0.62f)));
    // The model is 2 m tall, so a 0.62 m box gives 0.62 / 2 = 0.31, again with x negated.
    EXPECT_TRUE(Approximately(Content(*spot).LocalScale(), Vector3(-0.31f, 0.31f, 0.31f)));
    std::string text;
    spot->GetScaleString().Execute([&](std::string value) { text = std::move(value); });
    EXPECT_EQ(text, "62cm");
    spot->UpdateScale().Execute({std::any(ScaleState(*spot)), 0.0f});
    EXPECT_TRUE(Approximately(spot->Response()->Size(), Vector3(0.01f)));
}

TEST_F(ObjSpotTest, TheMtlFileArrivingLastProvidesASharedName) {
    // Both orders are run, so a rule that goes by the file's name or its place in the list fails
    // in one of them.
    for (bool secondArrivesLast : {true, false}) {
        SCOPED_TRACE(secondArrivesLast);
        // Frames until delivery: 1 against 4 settles which file is last, while the list names
        // tall.mtl first both times.
        bytes->frames["http://models/tall.mtl"] = secondArrivesLast ? 1 : 4;
        bytes->frames["http://models/second.mtl"] = secondArrivesLast ? 4 : 1;
        auto json = kTallWithMaterials;
        json["objMtls"].push_back({{"name", "second.mtl"}, {"url", "http://models/second.mtl"}});
        auto spot = Create(json);
        LoadAndWait(*spot);
        ASSERT_EQ(spot->LoadState().Value(), LoadStates::Loaded) << ErrorOf(*spot);
        const Color body = Renderers(*spot)[0]->SharedMaterial()->GetMainColor();
        // Body has a red of 0 in second.mtl and of 1 in tall.mtl, so the colour tells which file's
        // definition was kept.
        EXPECT_FLOAT_EQ(body.r, secondArrivesLast ? 0.0f : 1.0f);
        // Trim is defined only once.
        EXPECT_EQ(Renderers(*spot)[1]->SharedMaterial()->Name(), "Trim");
        // Ended here so that the next round's load does not overlap with this spot.
        spot->Dispose();
    }
}

TEST_F(ObjSpotTest, EndsOfALoadWithoutAModel) {
    struct Case {
        const char* what;
        nlohmann::json json;
        LoadStates state;
        const char* error;  // a part of LoadError's message
    };
    // Having nothing to show counts as Loaded with no model, while a file that cannot be fetched
    // or read counts as Failed. A missing MTL file fails the whole load, although the OBJ file
    // itself is there.
    const Case cases[] = {
        {"no url", {{"objUrl", ""}}, LoadStates::Loaded, ""},
        {"an empty file", {{"objUrl", "http://models/empty.obj"}}, LoadStates::Loaded, ""},
        {"a missing file", {{"objUrl", "http://models/missing.obj"}}, LoadStates::Failed, "404 for http://models/missing.obj"},
        {"a broken file", {{"objUrl", "http://models/broken.obj"}}, LoadStates::Failed, "vertex 2"},
        {"a missing MTL file",
         {{"objUrl", "http://models/tall.obj"}, {"objMtls", {{{"name", "a.mtl"}, {"url", "http://models/a.mtl"}}}}},
         LoadStates::Failed,
         "404 for http://models/a.mtl"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto spot = Create(c.json);
        LoadAndWait(*spot);
        EXPECT_EQ(spot->LoadState().Value(), c.state);
        // Failed loads end at full progress as well, so progress cannot tell success from failure;
        // LoadState has to.
        EXPECT_FLOAT_EQ(spot->LoadProgress().Value(), 1.0f);
        EXPECT_FALSE(spot->OBJModel().Value());
        EXPECT_THAT(ErrorOf(*spot), HasSubstr(c.error));
        // Any text contains the empty one, so the check above passes for these rows whatever the
        // message. This one makes sure that there is no error at all.
        if (!*c.error) {
            EXPECT_FALSE(spot->LoadError().Value());
        }
    }
}

TEST_F(ObjSpotTest, AFlatModelIsScaledByItsWidthWithoutDividingByZero) {
    // The flat model has no height, so a scale taken from it would be 1 / 0. Its width gives 1 / 2
    // instead, used on all three axes.
    auto spot = Create({{"objUrl", "http://models/flat.obj"}, {"size", {{"x", 1}, {"y", 1}, {"z", 1}}}});
    LoadAndWait(*spot);
    ASSERT_EQ(spot->LoadState().Value(), LoadStates::Loaded) << ErrorOf(*spot);
    // 2 m wide: half size.
    EXPECT_TRUE(Approximately(Content(*spot).LocalScale(), Vector3(-0.5f, 0.5f, 0.5f)));
}

TEST_F(ObjSpotTest, ALoadWhileLoadingIsLeftAloneAndAFailedOneStartsOver) {
    // Three frames of delay keep the first load in Loading while the second Load is run.
    bytes->frames["http://models/tall.obj"] = 3;
    auto loading = Create({{"objUrl", "http://models/tall.obj"}});
    loading->Load().Execute();
    loading->Load().Execute();
    ASSERT_TRUE(runtime.RunUntil([&] { return loading->LoadState().Value() == LoadStates::Loaded; }));
    // One request for two runs: the second neither started a download nor queued one for later.
    EXPECT_EQ(bytes->asked.size(), 1u);

    auto spot = Create({{"objUrl", "http://models/missing.obj"}});
    LoadAndWait(*spot);
    ASSERT_EQ(spot->LoadState().Value(), LoadStates::Failed);
    // The url now has an answer. A failure is not remembered, so the same spot fetches the file
    // again on its next Load.
    bytes->files["http://models/missing.obj"] = FileBytes(kFixtures / "tall.obj");
    LoadAndWait(*spot);
    EXPECT_EQ(spot->LoadState().Value(), LoadStates::Loaded);
    EXPECT_TRUE(spot->OBJModel().Value());
}

TEST_F(ObjSpotTest, ALocalFileIsReusedOnlyForTheUrlItWasWrittenFor) {
    // The spot first showed the tall model; its record now names another file of the same name.
    const std::string uuid = Guid::NewGuid().ToString();
    // The second spot gets the same uuid, and with the same file name it is given the same local
    // path. The path alone therefore cannot tell which url the bytes came from.
    auto first = Create({{"uuid", uuid}, {"objUrl", "http://models/tall.obj"}});
    UniqueOBJLoaderDestinationProvider destinations;
    const std::string path = destinations.ProvideOBJLoaderDestination(*first->Response());
    LoadAndWait(*first);
    ASSERT_EQ(first->LoadState().Value(), LoadStates::Loaded);
    // A file left behind, as by a program that ended without cleaning up.
    const auto kept = engine::Files::ReadAllBytes(path);
    // Both files are read before Dispose, because the spot removes its local file.
    const auto source = engine::Files::ReadAllText(path + ".source");
    first->Dispose();
    // The file is looked for only after a frame has run, so the removal need not happen within
    // Dispose itself.
    runtime.Tick();
    EXPECT_FALSE(fs::exists(path));
    // The model file and its .source companion are both put back, so the second spot meets them
    // just as the first one left them.
    testing::WriteFile(path, kept);
    engine::Files::WriteAllTextAtomically(path + ".source", source);

    auto moved = Create({{"uuid", uuid}, {"objUrl", "http://models/other/tall.obj"}});
    // If the paths differed, the old file would not be in the way and the rest of the test would
    // prove nothing.
    EXPECT_EQ(destinations.ProvideOBJLoaderDestination(*moved->Response()), path);
    LoadAndWait(*moved);
    ASSERT_EQ(moved->LoadState().Value(), LoadStates::Loaded) << ErrorOf(*moved);
    // The flat model, not the tall one from the old file.
    EXPECT_EQ(Renderers(*moved).size(), 1u);
    // The new download has replaced the old bytes at the same path.
    EXPECT_EQ(engine::Files::ReadAllBytes(path), FileBytes(kFixtures / "flat.obj"));
}

TEST_F(ObjSpotTest, AnOlderSpotsSingleTextureCoversTheWholeModel) {
    auto spot = Create({{"objUrl", "http://models/tall.obj"}, {"imageUrl", "http://textures/old.png"}});
    LoadAndWait(*spot);
    ASSERT_EQ(spot->LoadState().Value(), LoadStates::Loaded) << ErrorOf(*spot);
    for (const auto& renderer : Renderers(*spot)) {
        ASSERT_TRUE(renderer->SharedMaterial()->GetMainTexture());
        EXPECT_EQ(renderer->SharedMaterial()->GetMainTexture()->Name(), "http://textures/old.png");
    }
    // With a texture list, even an empty one, the older texture is not fetched.
    textures->asked.clear();
    auto listed = Create({{"objUrl", "http://models/tall.obj"}, {"imageUrl", "http://textures/old.png"}, {"objTextures", nlohmann::json::array()}});
    LoadAndWait(*listed);
    EXPECT_TRUE(textures->asked.empty());
}

TEST_F(ObjSpotTest, TheSamplesLoadOrFailClearly) {
    if (!fs::exists(kSamples)) GTEST_SKIP() << "no OBJ samples at " << kSamples;
    struct Case {
        const char* obj;
        const char* mtl;  // none: no material files
        // Zero also turns on the check for an unscaled container.
        int renderers;
    };
    const Case cases[] = {
        {"cornell_box.obj", "cornell_box.mtl", 8},
        {"cube.obj", "cube.mtl", 6},
        {"missing_material_file.obj", nullptr, 8},
        // Faces of one and two corners draw nothing: a model without renderers, unscaled.
        {"invalid-face-definition.obj", "invalid-face-definition.mtl", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.obj);
        nlohmann::json json = {{"objUrl", std::string("http://samples/") + c.obj}};
        bytes->files[json["objUrl"]] = FileBytes(kSamples / c.obj);
        // Without an MTL file the record has no objMtls, and the renderers get the material named
        // OBJDefault.
        if (c.mtl) {
            bytes->files[std::string("http://samples/") + c.mtl] = FileBytes(kSamples / c.mtl);
            json["objMtls"] = {{{"name", c.mtl}, {"url", std::string("http://samples/") + c.mtl}}};
        }
        auto spot = Create(json);
        LoadAndWait(*spot);
        ASSERT_EQ(spot->LoadState().Value(), LoadStates::Loaded) << ErrorOf(*spot);
        const auto renderers = Renderers(*spot);
        EXPECT_EQ(static_cast<int>(renderers.size()), c.renderers);
        if (!c.renderers) {
            // With nothing to measure, neither the size nor the mirroring is applied: x is 1, not
            // -1.
            EXPECT_TRUE(Approximately(Content(*spot).LocalScale(), Vector3(1.0f)));
        }
        for (const auto& renderer : renderers) {
            const auto& name = renderer->SharedMaterial()->Name();
            // Works both ways: the default name has to appear without an MTL file and must not
            // appear with one.
            EXPECT_EQ(name == "OBJDefault", c.mtl == nullptr) << name;
        }
    }
}

// The same files through the app's bytes and texture downloaders from a loopback server.
TEST(ObjLoopback, AModelWithItsMaterialsAndTextureComesFromTheServer) {
    testing::TestRuntime runtime;
    testing::LoopbackServer server;
    auto text = [](const fs::path& path) { return testing::ReadFile(path); };
    // A properly encoded picture is needed, because the app's own texture downloader has to decode
    // these bytes.
    render::Texture2D skin(2, 2);
    const auto png = skin.EncodeToPNG();
    server.On("GET", "/models/tall.obj").Reply(200, text(kFixtures / "tall.obj"));
    server.On("GET", "/models/tall.mtl").Reply(200, text(kFixtures / "tall.mtl"));
    // The iterator pair carries the length; PNG data contains zero bytes, at which a C string
    // would end.
    server.On("GET", "/textures/skin.png").Reply(200, std::string(png.begin(), png.end()), "image/png");

    auto project = di::DiContainer::Create();
    project->Bind<IAssetDownloader<ByteArray>>().To<BytesDownloader>().AsSingle();
    project->Bind<IAssetDownloader<render::Texture2D>>().To<Texture2DDownloader>().AsSingle();
    project->Bind<ILocalizationProvider>().To<LocalizationProvider>().AsSingle();
    project->Bind<ISpaceInputModel>().To<SpaceInputModel>().AsSingle();
    project->Bind<ActionFactory>().FromInstance(std::static_pointer_cast<ActionFactory>(std::make_shared<NoActions>()));
    project->Initialize();
    const nlohmann::json json = {
        {"type", 7},
        {"uuid", Guid::NewGuid().ToString()},
        {"objUrl", server.Url("/models/tall.obj")},
        {"size", {{"x", 1}, {"y", 1}, {"z", 1}}},
        {"objMtls", {{{"name", "tall.mtl"}, {"url", server.Url("/models/tall.mtl")}}}},
        {"objTextures", {{{"name", "textures/skin.png"}, {"url", server.Url("/textures/skin.png")}}}},
    };
    auto record = std::dynamic_pointer_cast<OBJModelSpotResponse>(
        testing::CoreSerializer().Deserialize<std::shared_ptr<SpotResponse>>(json.dump()));
    auto spot = std::dynamic_pointer_cast<OBJModelSpotModel>(
        di::CreateFromTemplate<ISpotModel>(*project, *ObjModelSpotTemplate(), nullptr, record));
    spot->Load().Execute();
    // Transfers over a socket take no fixed number of frames, so the wait is for the state.
    ASSERT_TRUE(runtime.RunUntil([&] { return spot->LoadState().Value() != LoadStates::Loading; }));
    ASSERT_EQ(spot->LoadState().Value(), LoadStates::Loaded);
    auto renderers = spot->OBJModel().Value()->GetComponentsInChildren<render::Renderer>(true);
    ASSERT_EQ(renderers.size(), 2u);
    EXPECT_TRUE(renderers[0]->SharedMaterial()->GetMainTexture());
    auto& content = spot->SceneObject()->GetComponent<OBJModelSpotView>()->ContentContainer->GetTransform();
    // A 1 m box for the 2 m model gives 1 / 2, with x negated.
    EXPECT_TRUE(Approximately(content.LocalScale(), Vector3(-0.5f, 0.5f, 0.5f)));
    // The spot goes before the container it was made from, and both go before the runtime.
    spot->Dispose();
    project->Dispose();
}

TEST(SharedOBJLoaderDestination, SpotsWithTheSameUrlsShareAFileAndAnyOtherUrlMovesIt) {
    testing::TestRuntime runtime;
    // Each record gets a new uuid, so equal paths can only come from equal urls.
    auto record = [](const std::string& obj, const std::string& texture, const std::string& older, const std::string& mtl) {
        nlohmann::json json = {{"type", 7}, {"uuid", Guid::NewGuid().ToString()}, {"objUrl", obj}, {"imageUrl", older}};
        json["objTextures"] = {{{"name", "t.png"}, {"url", texture}}};
        json["objMtls"] = {{{"name", "m.mtl"}, {"url", mtl}}};
        return std::dynamic_pointer_cast<OBJModelSpotResponse>(
            testing::CoreSerializer().Deserialize<std::shared_ptr<SpotResponse>>(json.dump()));
    };
    SharedOBJLoaderDestinationProvider provider;
    const auto base = provider.ProvideOBJLoaderDestination(*record("http://a/m.obj", "http://a/t.png", "http://a/o.png", "http://a/m.mtl"));
    EXPECT_EQ(provider.ProvideOBJLoaderDestination(*record("http://a/m.obj", "http://a/t.png", "http://a/o.png", "http://a/m.mtl")), base);
    // Each record differs from the base in one url: the model, the listed texture, the older
    // texture or the MTL file. A path that left one of them out would come out equal to base.
    for (const auto& other : {record("http://b/m.obj", "http://a/t.png", "http://a/o.png", "http://a/m.mtl"),
                              record("http://a/m.obj", "http://b/t.png", "http://a/o.png", "http://a/m.mtl"),
                              record("http://a/m.obj", "http://a/t.png", "http://b/o.png", "http://a/m.mtl"),
                              record("http://a/m.obj", "http://a/t.png", "http://a/o.png", "http://b/m.mtl")})
        EXPECT_NE(provider.ProvideOBJLoaderDestination(*other), base);
    // The files lie directly in the OBJ folder, not in a folder for each spot.
    EXPECT_EQ(fs::path(base).parent_path(), fs::path(engine::Application::TemporaryCachePath()) / "OBJ");
}

}  // namespace
}  // namespace korvan
