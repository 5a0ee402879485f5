#include <filesystem>
#include <fstream>
#include <random>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/Animation.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/testing/TestRuntime.h"
#include "spots/assets/gltf/KorvanGltfExtensions.h"
#include "spots/gltf/GltfImporter.h"

namespace korvan {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

constexpr const char* kTriangle = KORVAN_SOURCE_DIR "/testdata/gltf/triangle.gltf";
const fs::path kSamples = "/work/shared/testdata/models/gltf";

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class GltfImporterTest : public ::testing::Test {
protected:
    engine::Ref<engine::Transform> Parent() {
        parent = engine::GameObject::Create("parent");
        return engine::Ref<engine::Transform>(&parent->GetTransform());
    }
    void TearDown() override {
        if (parent) engine::Object::DestroyImmediate(engine::Ref<engine::Object>(parent.Get()));
    }

    testing::TestRuntime runtime;
    GltfImporter importer{nullptr};
    engine::Ref<engine::GameObject> parent;
};

// The triangle fixture: node "Holder" at (1, 2, 3) turned 90 degrees about y, its child "Tri" with
// one red triangle (0,0,0), (1,0,0), (0,1,0) facing +z, and a clip sliding "Tri" to x = 2 in 1 s.
TEST_F(GltfImporterTest, ConvertsTheRightHandedFileToTheEnginesFrame) {
    auto import = importer.LoadFile(kTriangle);
    importer.Instantiate(*import, GltfImporter::SceneToInstantiate(import->model), Parent());

    ASSERT_EQ(parent->GetTransform().ChildCount(), 1);
    EXPECT_EQ(parent->GetTransform().GetChild(0).GetGameObject().Name(), "Triangle scene");
    auto& holder = import->nodeObjects[0]->GetTransform();
    EXPECT_EQ(holder.GetGameObject().Name(), "Holder");
    ExpectNear(holder.LocalPosition(), {-1, 2, 3});
    // A quarter turn about y stays a quarter turn, the other way round: forward turns to -x.
    ExpectNear(holder.LocalRotation() * Vector3(0, 0, 1), {-1, 0, 0});

    auto renderer = import->nodeObjects[1]->GetComponent<render::MeshRenderer>();
    ASSERT_TRUE(renderer);
    const auto& mesh = *renderer->OwnMesh();
    ASSERT_EQ(mesh.Vertices().size(), 3u);
    ExpectNear(mesh.Vertices()[1], {-1, 0, 0});
    ExpectNear(mesh.Normals()[0], {0, 0, 1});
    EXPECT_EQ(mesh.Triangles(), (std::vector<int>{0, 2, 1}));
    // The front face (clockwise in the engine) still faces +z: its normal by the left-hand rule.
    const auto& v = mesh.Vertices();
    ExpectNear(glm::normalize(glm::cross(v[2] - v[0], v[1] - v[0])), {0, 0, 1});
    EXPECT_EQ(mesh.UV()[2], Vector2(0, 0));
    EXPECT_EQ(mesh.UV()[0], Vector2(0, 1));
    ASSERT_EQ(renderer->SharedMaterials().size(), 1u);
    const Color color = renderer->SharedMaterials()[0]->GetMainColor();
    EXPECT_NEAR(color.r, 1.0f, 1e-5f);
    EXPECT_EQ(color.g, 0.0f);
    EXPECT_EQ(import->meshes[0], renderer->OwnMesh());
}

TEST_F(GltfImporterTest, ClipsPlayOnceOnTheSceneObjectAndMoveTheirNodes) {
    auto import = importer.LoadFile(kTriangle);
    importer.Instantiate(*import, 0, Parent());
    auto animation = parent->GetTransform().GetChild(0).GetGameObject().GetComponent<engine::Animation>();
    ASSERT_TRUE(animation);
    ASSERT_EQ(animation->ClipCount(), 1);
    const auto& state = *animation->States()[0];
    EXPECT_EQ(state.Name(), "slide");
    EXPECT_FLOAT_EQ(state.Length(), 1.0f);
    EXPECT_EQ(state.GetWrapMode(), engine::WrapMode::Once);
    EXPECT_TRUE(animation->IsPlaying());

    animation->Step(0.5f);
    ExpectNear(import->nodeObjects[1]->GetTransform().LocalPosition(), {-1, 0, 0});
}

TEST_F(GltfImporterTest, SamplesImportAndMalformedOnesFailWithTheirFault) {
    if (!fs::exists(kSamples)) GTEST_SKIP() << "no glTF samples at " << kSamples;
    struct Case {
        const char* file;
        const char* fault;  // none: imports
    };
    const Case cases[] = {
        {"Cube/Cube.gltf", nullptr},
        {"Cube-texture-ext/Cube-textransform.gltf", nullptr},
        {"Extensions-issue97/test.gltf", nullptr},
        {"box01.glb", nullptr},
        {"BoundsChecking/integer-out-of-bounds.gltf", ""},
        {"BoundsChecking/invalid-buffer-index.gltf", ""},
        {"BoundsChecking/invalid-buffer-view-index.gltf", ""},
        {"BoundsChecking/invalid-primitive-indices.gltf", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path path = kSamples / c.file;
        auto load = [&] {
            if (path.extension() != ".glb") return importer.LoadFile(path.string());
            std::ifstream in(path, std::ios::binary);
            std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
            return importer.LoadBinary(bytes, path.parent_path().string());
        };
        if (!c.fault) {
            auto import = load();
            const int scene = GltfImporter::SceneToInstantiate(import->model);
            ASSERT_GE(scene, 0);
            importer.Instantiate(*import, scene, Parent());
            auto renderers = parent->GetComponentsInChildren<render::Renderer>(true);
            ASSERT_FALSE(renderers.empty());
            EXPECT_GT(renderers[0]->WorldBounds().Size().y, 0.0f);
            engine::Object::DestroyImmediate(engine::Ref<engine::Object>(parent.Get()));
            continue;
        }
        try {
            load();
            ADD_FAILURE() << "imported";
        } catch (const GltfImportError& e) {
            EXPECT_THAT(e.what(), HasSubstr(path.string()));
        }
    }
}

// Its material has only an emissive texture, flipped by a texture transform (scale (1, -1),
// offset (0, 1)).
TEST_F(GltfImporterTest, TheCubeSampleKeepsItsTextureAndTextureTransform) {
    if (!fs::exists(kSamples)) GTEST_SKIP() << "no glTF samples at " << kSamples;
    auto import = importer.LoadFile((kSamples / "Cube-texture-ext/Cube-textransform.gltf").string());
    importer.Instantiate(*import, 0, Parent());
    auto renderer = parent->GetComponentsInChildren<render::MeshRenderer>(true).at(0);
    const auto& material = *renderer->SharedMaterials().at(0);
    ASSERT_TRUE(material.GetMainTexture());
    EXPECT_EQ(material.GetMainTextureScale(), Vector2(1, -1));
    // Measured from the other edge in the engine: 1 - (offset.y + scale.y).
    EXPECT_EQ(material.GetMainTextureOffset(), Vector2(0, 1));
}

class GltfTextTest : public GltfImporterTest {
protected:
    // A one-triangle file whose buffer lives at `bufferUri` and which requires `required`.
    static std::string File(const std::string& bufferUri, const std::string& required = {}) {
        std::string json = R"({"asset":{"version":"2.0"},"scenes":[{"nodes":[0]}],"nodes":[{"mesh":0}],)"
                           R"("meshes":[{"primitives":[{"attributes":{"POSITION":0}}]}],)"
                           R"("buffers":[{"byteLength":36,"uri":")" +
                           bufferUri + R"("}],"bufferViews":[{"buffer":0,"byteLength":36}],)"
                           R"("accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3",)"
                           R"("min":[0,0,0],"max":[1,1,0]}])";
        if (!required.empty())
            json += R"(,"extensionsUsed":[")" + required + R"("],"extensionsRequired":[")" + required + R"("])";
        return json + "}";
    }
    void SetUp() override {
        folder = fs::temp_directory_path() / ("gltf-import-" + std::to_string(::getpid()));
        fs::create_directories(folder / "model");
        const float triangle[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        for (const auto& name : {"model/tri.bin", "secret.bin"}) {
            std::ofstream out(folder / name, std::ios::binary);
            out.write(reinterpret_cast<const char*>(triangle), sizeof triangle);
        }
    }
    void TearDown() override {
        GltfImporterTest::TearDown();
        fs::remove_all(folder);
    }
    fs::path folder;
};

TEST_F(GltfTextTest, BuffersAreReadOnlyFromInsideTheModelsFolder) {
    const std::string base = (folder / "model").string();
    EXPECT_EQ(importer.LoadText(File("tri.bin"), base)->meshes.at(0)->Vertices().size(), 3u);
    for (const std::string& uri : std::vector<std::string>{"../secret.bin", "%2e%2e/secret.bin", (folder / "secret.bin").string()}) {
        SCOPED_TRACE(uri);
        try {
            importer.LoadText(File(uri), base);
            ADD_FAILURE() << "read a file outside the folder";
        } catch (const GltfImportError&) {
        }
    }
}

TEST_F(GltfTextTest, RequiredExtensionsMustBeKnown) {
    const std::string base = (folder / "model").string();
    EXPECT_NO_THROW(importer.LoadText(File("tri.bin", "KHR_texture_transform"), base));
    EXPECT_THAT([&] { importer.LoadText(File("tri.bin", "VENDOR_unknown"), base); },
                ::testing::ThrowsMessage<GltfImportError>(HasSubstr("'VENDOR_unknown'")));
    CustomExtensionsRegistry::Register("KORVAN_collider");
    EXPECT_NO_THROW(importer.LoadText(File("tri.bin", "KORVAN_collider"), base));
    CustomExtensionsRegistry::Unregister("KORVAN_collider");
}

TEST_F(GltfImporterTest, RandomBytesFailAsImportErrors) {
    std::mt19937 random(7);
    std::vector<std::uint8_t> bytes(512);
    for (int round = 0; round < 50; ++round) {
        for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
        // A valid header makes the parser look further in.
        if (round % 2) std::copy_n("glTF\x02\0\0\0", 8, bytes.begin());
        EXPECT_THROW(importer.LoadBinary(bytes, {}), GltfImportError);
    }
}

}  // namespace
}  // namespace korvan
