/*
 * Feeds glTF files, JSON text and raw bytes to GltfImporter and compares the resulting meshes,
 * objects, clips and textures with values worked out by hand. Most expectations rest on one
 * conversion: x is negated, the last two corners of a triangle swap places, and a texture's v
 * becomes 1 - v. A base fixture holds the runtime, the importer and a parent object to instantiate
 * under; one derived fixture writes buffers to a temporary folder, another gathers an embedded
 * buffer piece by piece. In that last one, views come first, then the accessors that name them by
 * index, then Load, which wraps everything gathered so far in one document. Bad input has to
 * surface as GltfImportError, in several tests with a message that names the fault.
 */
#include <filesystem>
#include <fstream>
#include <random>

#include <fmt/format.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/testing/SourceDir.h"
#include "platform/crypto/Base64.h"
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

const std::string kTriangle = korvan::testing::SourceDir() + "/testdata/gltf/triangle.gltf";
// An absolute path outside the source tree, so the tests that use it skip themselves on a machine
// where it does not exist.
const fs::path kSamples = "/work/shared/testdata/models/gltf";

// Compares with a tolerance of 1e-4 per component, and without ending the test on a mismatch. A
// failure is reported at these lines rather than at the caller's, so calls inside a loop need a
// SCOPED_TRACE to tell them apart.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class GltfImporterTest : public ::testing::Test {
protected:
    // Makes a new parent on each call and overwrites the field, so a test that calls it repeatedly
    // has to destroy the earlier object first; TearDown reaches just the last one.
    engine::Ref<engine::Transform> Parent() {
        parent = engine::GameObject::Create("parent");
        return engine::Ref<engine::Transform>(&parent->GetTransform());
    }
    // Runs before the fixture's members are destroyed, so the runtime still exists while the
    // parent is taken down. Tests that never called Parent() leave the field empty, hence the
    // check.
    void TearDown() override {
        if (parent) engine::Object::DestroyImmediate(engine::Ref<engine::Object>(parent.Get()));
    }

    // Declared first so that it is constructed before the importer and the parent reference and
    // destroyed after them.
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
    // nodeObjects is indexed by the node's position in the file: 0 is "Holder", 1 is "Tri".
    auto& holder = import->nodeObjects[0]->GetTransform();
    EXPECT_EQ(holder.GetGameObject().Name(), "Holder");
    // The file's x of 1 becomes -1; y and z pass through unchanged.
    ExpectNear(holder.LocalPosition(), {-1, 2, 3});
    // A quarter turn about y stays a quarter turn, the other way round: forward turns to -x.
    ExpectNear(holder.LocalRotation() * Vector3(0, 0, 1), {-1, 0, 0});

    auto renderer = import->nodeObjects[1]->GetComponent<render::MeshRenderer>();
    ASSERT_TRUE(renderer);
    const auto& mesh = *renderer->OwnMesh();
    ASSERT_EQ(mesh.Vertices().size(), 3u);
    ExpectNear(mesh.Vertices()[1], {-1, 0, 0});
    ExpectNear(mesh.Normals()[0], {0, 0, 1});
    // Negating x turns a triangle inside out, so the importer has to swap the last two corners: 0,
    // 1, 2 becomes 0, 2, 1. Without the swap the face would point to -z while its normals still
    // said +z.
    EXPECT_EQ(mesh.Triangles(), (std::vector<int>{0, 2, 1}));
    // The front face (clockwise in the engine) still faces +z: its normal by the left-hand rule.
    const auto& v = mesh.Vertices();
    // The edges are taken in index order 0, 2, 1: (0,1,0) cross (-1,0,0) gives (0,0,1).
    ExpectNear(glm::normalize(glm::cross(v[2] - v[0], v[1] - v[0])), {0, 0, 1});
    // The v axis is flipped to 1 - v, so vertex 0 with v = 1 here has v = 0 in the file, and
    // vertex 2 the reverse.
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
    // The Animation sits on the scene object, the parent's one child, and not on the node that the
    // clip moves.
    auto animation = parent->GetTransform().GetChild(0).GetGameObject().GetComponent<engine::Animation>();
    ASSERT_TRUE(animation);
    ASSERT_EQ(animation->ClipCount(), 1);
    const auto& state = *animation->States()[0];
    EXPECT_EQ(state.Name(), "slide");
    EXPECT_FLOAT_EQ(state.Length(), 1.0f);
    EXPECT_EQ(state.GetWrapMode(), engine::WrapMode::Once);
    // Checked before the first Step, so Instantiate itself must have started the clip.
    EXPECT_TRUE(animation->IsPlaying());

    // Half of a one-second slide to x = 2 is x = 1, which the mirrored frame shows as -1. Animated
    // positions therefore need the same negation as static ones.
    animation->Step(0.5f);
    ExpectNear(import->nodeObjects[1]->GetTransform().LocalPosition(), {-1, 0, 0});
}

// A null fault selects the import branch. A non-null one expects a GltfImportError whose message
// contains the file's full path, so a user can tell which file was refused.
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
        // Covers two entry points: .glb files are read here and passed as bytes, with their folder
        // as the base for relative references, while other files go through LoadFile.
        auto load = [&] {
            if (path.extension() != ".glb") return importer.LoadFile(path.string());
            std::ifstream in(path, std::ios::binary);
            // istreambuf_iterator reads raw bytes; a formatted istream_iterator would skip those
            // that look like white space and corrupt the binary.
            std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
            return importer.LoadBinary(bytes, path.parent_path().string());
        };
        if (!c.fault) {
            auto import = load();
            const int scene = GltfImporter::SceneToInstantiate(import->model);
            // A negative scene index would mean there is nothing to instantiate, so the test stops
            // before passing it on.
            ASSERT_GE(scene, 0);
            importer.Instantiate(*import, scene, Parent());
            auto renderers = parent->GetComponentsInChildren<render::Renderer>(true);
            ASSERT_FALSE(renderers.empty());
            // A height above zero shows that real geometry reached the renderer, not just an empty
            // object.
            EXPECT_GT(renderers[0]->WorldBounds().Size().y, 0.0f);
            // The next case's Parent() overwrites the field, so this case's hierarchy has to go
            // now.
            engine::Object::DestroyImmediate(engine::Ref<engine::Object>(parent.Get()));
            continue;
        }
        // Written as try and catch because the message is compared as well as the type. An
        // exception of another type escapes the handler and fails the test.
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
    // With no other texture in the material, the emissive one has to end up as the main texture.
    ASSERT_TRUE(material.GetMainTexture());
    EXPECT_EQ(material.GetMainTextureScale(), Vector2(1, -1));
    // Measured from the other edge in the engine: 1 - (offset.y + scale.y).
    EXPECT_EQ(material.GetMainTextureOffset(), Vector2(0, 1));
}

// Loads JSON text whose buffer is a separate file, to test how references are resolved. The
// temporary folder holds model/tri.bin, which a model may read, and secret.bin one level up, which
// it may not.
class GltfTextTest : public GltfImporterTest {
protected:
    // A one-triangle file whose buffer lives at `bufferUri` and which requires `required`.
    static std::string File(const std::string& bufferUri, const std::string& required = {}) {
        // The 36 bytes are three vertices of three 4-byte floats. There are no indices, so the
        // vertices form the triangle in order. bufferUri is pasted in unescaped and must not
        // contain characters that JSON would need escaped.
        std::string json = R"({"asset":{"version":"2.0"},"scenes":[{"nodes":[0]}],"nodes":[{"mesh":0}],)"
                           R"("meshes":[{"primitives":[{"attributes":{"POSITION":0}}]}],)"
                           R"("buffers":[{"byteLength":36,"uri":")" +
                           bufferUri + R"("}],"bufferViews":[{"buffer":0,"byteLength":36}],)"
                           R"("accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3",)"
                           R"("min":[0,0,0],"max":[1,1,0]}])";
        // glTF wants a required extension listed under extensionsUsed too, so the name goes into
        // both arrays. The document's closing brace is held back until the return so that these
        // keys can still be added.
        if (!required.empty())
            json += R"(,"extensionsUsed":[")" + required + R"("],"extensionsRequired":[")" + required + R"("])";
        return json + "}";
    }
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder; create_directories accepts one that already exists.
        folder = fs::temp_directory_path() / ("gltf-import-" + std::to_string(::getpid()));
        fs::create_directories(folder / "model");
        const float triangle[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        // Both files hold the same valid triangle. A load of secret.bin would succeed if the
        // importer opened it, so a failure there comes from where the file lies and not from what
        // it contains.
        for (const auto& name : {"model/tri.bin", "secret.bin"}) {
            std::ofstream out(folder / name, std::ios::binary);
            out.write(reinterpret_cast<const char*>(triangle), sizeof triangle);
        }
    }
    // This override replaces the base version, which must be called explicitly or the parent
    // object would be left behind.
    void TearDown() override {
        GltfImporterTest::TearDown();
        fs::remove_all(folder);
    }
    fs::path folder;
};

TEST_F(GltfTextTest, BuffersAreReadOnlyFromInsideTheModelsFolder) {
    const std::string base = (folder / "model").string();
    // The control case: the same JSON loads when the buffer lies inside the folder, so the
    // failures below are due to the uri.
    EXPECT_EQ(importer.LoadText(File("tri.bin"), base)->meshes.at(0)->Vertices().size(), 3u);
    // Three ways out of the folder: a plain parent step, the same step percent-encoded (%2e is a
    // dot), and an absolute path. The encoded one shows that the check has to hold for the decoded
    // path.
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
    // The message has to quote the extension's name, so that the user learns what the file asked
    // for.
    EXPECT_THAT([&] { importer.LoadText(File("tri.bin", "VENDOR_unknown"), base); },
                ::testing::ThrowsMessage<GltfImportError>(HasSubstr("'VENDOR_unknown'")));
    // The registry is reached through static calls and so is not tied to this fixture's importer;
    // the name is removed again below to keep it from other tests. EXPECT_NO_THROW carries on
    // after a failure, so the removal is still reached.
    CustomExtensionsRegistry::Register("KORVAN_collider");
    EXPECT_NO_THROW(importer.LoadText(File("tri.bin", "KORVAN_collider"), base));
    CustomExtensionsRegistry::Unregister("KORVAN_collider");
}

// An embedded buffer built value by value, and accessors over it.
class GltfBufferTest : public GltfImporterTest {
protected:
    // Appends values to the buffer and returns the index of a new view over them. Each view starts
    // at a multiple of 4, as float and 32-bit accessors need: after 36 bytes of floats and one
    // 2-byte index the size is 38, so the next view starts at 40. A nonzero stride pads each
    // value, the last included, and is written to the JSON; zero means tightly packed.
    template <typename T>
    int View(const std::vector<T>& values, int stride = 0) {
        while (bytes.size() % 4) bytes.push_back(0);
        const std::size_t offset = bytes.size();
        for (T v : values) {
            // Copies the value in the machine's own byte order. glTF buffers are little-endian, so
            // the helper relies on a little-endian host.
            const auto* p = reinterpret_cast<const char*>(&v);
            bytes.insert(bytes.end(), p, p + sizeof(T));
            for (int pad = sizeof(T); pad < stride; ++pad) bytes.push_back(0);
        }
        views.push_back(fmt::format(R"({{"buffer":0,"byteOffset":{},"byteLength":{}{}}})", offset, bytes.size() - offset,
                                    stride ? fmt::format(R"(,"byteStride":{})", stride) : ""));
        return static_cast<int>(views.size()) - 1;
    }
    // Takes the JSON members without their braces and returns the index that primitives refer to.
    // Nothing is checked, which lets tests describe broken accessors.
    int Accessor(const std::string& body) {
        accessors.push_back("{" + body + "}");
        return static_cast<int>(accessors.size()) - 1;
    }
    // Puts the given primitives into one mesh on one node and embeds the buffer as a base64 data
    // URI, so no base folder is needed. It leaves the gathered data alone, so a test may call it
    // again with other primitives.
    std::unique_ptr<GltfImport> Load(const std::string& primitives) {
        const std::string json =
            R"({"asset":{"version":"2.0"},"scenes":[{"nodes":[0]}],"nodes":[{"mesh":0}],"meshes":[{"name":"m","primitives":[)" +
            primitives + R"(]}],"buffers":[{"byteLength":)" + std::to_string(bytes.size()) +
            R"(,"uri":"data:application/octet-stream;base64,)" + crypto::Base64Encode(bytes) + R"("}],"bufferViews":[)" +
            Join(views) + R"(],"accessors":[)" + Join(accessors) + "]}";
        return importer.LoadText(json, {});
    }
    static std::string Join(const std::vector<std::string>& parts) {
        std::string out;
        for (const auto& part : parts) out += (out.empty() ? "" : ",") + part;
        return out;
    }
    // The offsets in the views point into these bytes and the accessors hold view indices, so a
    // test that starts over must clear all three together.
    std::string bytes;
    std::vector<std::string> views, accessors;
};

// Two primitives share one vertex list: the first has no normals (zeros stand in), the second
// has packed byte indices; the first's short indices are 4 bytes apart.
TEST_F(GltfBufferTest, PrimitivesJoinIntoOneMeshWhateverTheirIndexLayout) {
    const int positions = View<float>({0, 0, 0, 1, 0, 0, 0, 1, 0});
    const int p0 = Accessor(fmt::format(R"("bufferView":{},"componentType":5126,"count":3,"type":"VEC3")", positions));
    // Each 2-byte index is followed by 2 bytes of padding. A reader that ignored the stride would
    // take the padding for indices and get 0, 0, 1.
    const int i0 = Accessor(fmt::format(R"("bufferView":{},"componentType":5123,"count":3,"type":"SCALAR")",
                                        View<std::uint16_t>({0, 1, 2}, 4)));
    const int n1 = Accessor(fmt::format(R"("bufferView":{},"componentType":5126,"count":3,"type":"VEC3")",
                                        View<float>({0, 0, 1, 0, 0, 1, 0, 0, 1})));
    // Four indices for triangles of three: 2, 1, 0 forms one and the last is left over. The first
    // primitive's three vertices shift it to 5, 4, 3, and the corner swap makes it 5, 3, 4.
    const int i1 = Accessor(fmt::format(R"("bufferView":{},"componentType":5121,"count":4,"type":"SCALAR")",
                                        View<std::uint8_t>({2, 1, 0, 1})));
    auto import = Load(fmt::format(R"({{"attributes":{{"POSITION":{}}},"indices":{}}},)"
                                   R"({{"attributes":{{"POSITION":{},"NORMAL":{}}},"indices":{}}})",
                                   p0, i0, p0, n1, i1));
    const auto& mesh = *import->meshes.at(0);
    // Both primitives name the same position accessor, yet each adds its own copy: 3 + 3 vertices.
    // The second one's start at 3, so vertex 4 is its (1, 0, 0), mirrored.
    ASSERT_EQ(mesh.Vertices().size(), 6u);
    ExpectNear(mesh.Vertices()[4], {-1, 0, 0});
    ASSERT_EQ(mesh.Normals().size(), 6u);
    // Once one primitive has normals the whole mesh needs them, or the array would not line up
    // with the vertices.
    ExpectNear(mesh.Normals()[0], {0, 0, 0});
    ExpectNear(mesh.Normals()[5], {0, 0, 1});
    EXPECT_EQ(std::vector<int>(mesh.GetTriangles(0).begin(), mesh.GetTriangles(0).end()), (std::vector<int>{0, 2, 1}));
    // The trailing index makes no triangle.
    EXPECT_EQ(std::vector<int>(mesh.GetTriangles(1).begin(), mesh.GetTriangles(1).end()), (std::vector<int>{5, 3, 4}));
    // Negating x also swaps the ends of the box: 0 to 1 in the file becomes -1 to 0.
    ExpectNear(mesh.GetBounds().Min(), {-1, 0, 0});
    // The box found while reading is the one the vertices make.
    render::Mesh measured = mesh;
    // Done on a copy, so that the box found during import is still there to compare with.
    measured.RecalculateBounds();
    EXPECT_EQ(mesh.GetBounds(), measured.GetBounds());
}

// Meshes of a few and of some thousand elements (their arrays are converted a block and four
// lanes at a time, with what is left over one by one): every element is converted, in place, and
// a second primitive's triangles are offset by the first one's vertices. Positions are also read
// interleaved with padding, 16 bytes apart.
TEST_F(GltfBufferTest, EveryElementIsConvertedWhateverTheMeshSize) {
    // The counts leave a remainder when taken four at a time: 5 and 1030 vertices leave 1 and 2,
    // and 9 and 2103 indices leave 1 and 3. Both the grouped path and the leftover path therefore
    // run.
    struct Case {
        std::size_t vertices, triangles;
        bool interleaved;
    };
    for (const Case c : {Case{5, 3, false}, Case{1030, 701, false}, Case{1030, 701, true}}) {
        SCOPED_TRACE(fmt::format("{} vertices, {} triangles{}", c.vertices, c.triangles, c.interleaved ? ", interleaved" : ""));
        // Load embeds everything gathered so far, so without this each case would carry the data
        // of the ones before it.
        bytes.clear();
        views.clear();
        accessors.clear();
        std::vector<float> positions, normals, uvs, padded;
        std::vector<std::uint32_t> indices;
        for (std::size_t i = 0; i < c.vertices; ++i) {
            const float f = static_cast<float>(i);
            // Steps of a half and an eighth are exact in float at these sizes, and negation is
            // exact too, so the positions can be compared without a tolerance.
            positions.insert(positions.end(), {f * 0.5f - 200.0f, static_cast<float>(i % 17) - 8.0f, -f * 0.125f});
            normals.insert(normals.end(), {static_cast<float>(i % 3) - 1.0f, 0.5f, -0.25f});
            uvs.insert(uvs.end(), {f * 0.001f, static_cast<float>(i % 100) * 0.01f});
        }
        // Each end of the box is reached once, by one of four neighbouring vertices: x min and max,
        // y min and max, z min and max each at another place among four.
        if (c.vertices > 404) {
            // Vertices 401 to 404 take places 1, 2, 3 and 0 in their groups of four. The values
            // lie outside the rest of the mesh, where x runs from -200 to 314.5, y from -8 to 8
            // and z from -128.625 to 0, so missing a single place changes the box.
            positions[401 * 3 + 1] = -300.0f;
            positions[402 * 3] = -500.0f;
            positions[403 * 3] = 500.0f;
            positions[403 * 3 + 2] = 300.0f;
            positions[404 * 3 + 2] = -300.0f;
            positions[404 * 3 + 1] = 300.0f;
        }
        // The fourth float fills the 16-byte step. Its 99 would turn up as a coordinate if the
        // stride were ignored.
        for (std::size_t i = 0; i < c.vertices; ++i)
            padded.insert(padded.end(), {positions[i * 3], positions[i * 3 + 1], positions[i * 3 + 2], 99.0f});
        // 7919 shares no factor with 5 or 1030, so the indices jump about, stay in range and reach
        // every vertex before repeating. With 5 vertices they run 0, 4, 3, 2, 1, 0 and so on.
        for (std::size_t i = 0; i < c.triangles * 3; ++i) indices.push_back(static_cast<std::uint32_t>((i * 7919) % c.vertices));
        const int positionView = View<float>(c.interleaved ? padded : positions);
        // View's own stride would pad each float, not each vertex. The padding is already among
        // the values, so the stride is slipped in before the view's closing brace instead.
        if (c.interleaved) views[positionView].insert(views[positionView].size() - 1, R"(,"byteStride":16)");
        const int count = static_cast<int>(c.vertices);
        const int p = Accessor(fmt::format(R"("bufferView":{},"componentType":5126,"count":{},"type":"VEC3")", positionView, count));
        const int n = Accessor(fmt::format(R"("bufferView":{},"componentType":5126,"count":{},"type":"VEC3")", View(normals), count));
        const int t = Accessor(fmt::format(R"("bufferView":{},"componentType":5126,"count":{},"type":"VEC2")", View(uvs), count));
        const int i = View(indices);
        const int ia = Accessor(fmt::format(R"("bufferView":{},"componentType":5125,"count":{},"type":"SCALAR")", i, indices.size()));
        const std::string primitive =
            fmt::format(R"({{"attributes":{{"POSITION":{},"NORMAL":{},"TEXCOORD_0":{}}},"indices":{}}})", p, n, t, ia);
        // The same primitive twice: the second half of each array must equal the first, and its
        // triangles must differ from the first's by the vertex offset alone.
        auto import = Load(primitive + "," + primitive);
        const auto& mesh = *import->meshes.at(0);
        // These sizes must hold before the lambdas below index the arrays, so a mismatch ends the
        // test here.
        ASSERT_EQ(mesh.Vertices().size(), 2 * c.vertices);
        ASSERT_EQ(mesh.Normals().size(), 2 * c.vertices);
        ASSERT_EQ(mesh.UV().size(), 2 * c.vertices);
        // Exact values; only the first difference of each array is reported.
        auto firstDifference = [](auto&& expected, auto&& actual, std::size_t size) {
            // Returns an empty string when all elements agree, which is what the comparisons below
            // expect.
            for (std::size_t k = 0; k < size; ++k)
                if (expected(k) != actual(k)) return fmt::format("element {}: {} expected, {} found", k, expected(k), actual(k));
            return std::string();
        };
        const std::size_t all = 2 * c.vertices;
        // k % vertices maps the second copy back to its source. With 1030 vertices, k = 1031 is
        // source vertex 1, whose x is positions[3].
        EXPECT_EQ(firstDifference([&](std::size_t k) { return -positions[k % c.vertices * 3]; },
                                  [&](std::size_t k) { return mesh.Vertices()[k].x; }, all), "");
        EXPECT_EQ(firstDifference([&](std::size_t k) { return positions[k % c.vertices * 3 + 1]; },
                                  [&](std::size_t k) { return mesh.Vertices()[k].y; }, all), "");
        EXPECT_EQ(firstDifference([&](std::size_t k) { return positions[k % c.vertices * 3 + 2]; },
                                  [&](std::size_t k) { return mesh.Vertices()[k].z; }, all), "");
        EXPECT_EQ(firstDifference([&](std::size_t k) { return -normals[k % c.vertices * 3]; },
                                  [&](std::size_t k) { return mesh.Normals()[k].x; }, all), "");
        EXPECT_EQ(firstDifference([&](std::size_t k) { return normals[k % c.vertices * 3 + 1]; },
                                  [&](std::size_t k) { return mesh.Normals()[k].y; }, all), "");
        EXPECT_EQ(firstDifference([&](std::size_t k) { return uvs[k % c.vertices * 2]; },
                                  [&](std::size_t k) { return mesh.UV()[k].x; }, all), "");
        EXPECT_EQ(firstDifference([&](std::size_t k) { return 1.0f - uvs[k % c.vertices * 2 + 1]; },
                                  [&](std::size_t k) { return mesh.UV()[k].y; }, all), "");
        for (int s = 0; s < 2; ++s) {
            const auto triangles = mesh.GetTriangles(s);
            ASSERT_EQ(triangles.size(), indices.size());
            // a b c becomes a c b, offset by the vertices before the primitive.
            EXPECT_EQ(firstDifference(
                          [&](std::size_t k) {
                              // Corner 0 stays, and corners 1 and 2 trade places: k = 3 reads
                              // index 3, k = 4 reads 4 - 1 + 2 = 5, and k = 5 reads 5 - 2 + 1 = 4.
                              const std::size_t corner = k % 3, from = k - corner + (corner == 0 ? 0 : 3 - corner);
                              return static_cast<int>(indices[from] + s * c.vertices);
                          },
                          [&](std::size_t k) { return triangles[k]; }, indices.size()),
                      "");
        }
        render::Mesh measured = mesh;
        measured.RecalculateBounds();
        EXPECT_EQ(mesh.GetBounds(), measured.GetBounds());
    }
}

// Sparse values replace elements of their base accessor, or of zeros without one.
TEST_F(GltfBufferTest, SparseAccessorsReplaceTheirElements) {
    const int base = Accessor(fmt::format(R"("bufferView":{},"componentType":5126,"count":3,"type":"VEC3")",
                                          View<float>({0, 0, 0, 1, 0, 0, 0, 1, 0})));
    const int indices = View<std::uint16_t>({2});
    const int values = View<float>({0, 5, 0});
    // Drops the accessor's closing brace so that the sparse member can be added; the last brace of
    // the appended text closes it again.
    accessors[base].pop_back();
    accessors[base] += fmt::format(R"(,"sparse":{{"count":1,"indices":{{"bufferView":{},"componentType":5123}},)"
                                   R"("values":{{"bufferView":{}}}}}}})",
                                   indices, values);
    // No buffer view here, so the accessor starts as three zero vectors and element 2 alone
    // becomes (1, 0, 0). It shares the index view with the base accessor but has values of its
    // own.
    const int target = Accessor(fmt::format(
        R"("componentType":5126,"count":3,"type":"VEC3","sparse":{{"count":1,"indices":{{"bufferView":{},"componentType":5123}},)"
        R"("values":{{"bufferView":{}}}}})",
        indices, View<float>({1, 0, 0})));
    auto import = Load(fmt::format(R"({{"attributes":{{"POSITION":{}}},"targets":[{{"POSITION":{}}}]}})", base, target));
    const auto& mesh = *import->meshes.at(0);
    // Element 1 keeps its base value, mirrored, while element 2 goes from (0, 1, 0) to (0, 5, 0).
    ExpectNear(mesh.Vertices()[1], {-1, 0, 0});
    ExpectNear(mesh.Vertices()[2], {0, 5, 0});
    const auto& deltas = mesh.BlendShapes().at(0).frames.at(0).deltaVertices;
    ExpectNear(deltas[0], {0, 0, 0});
    ExpectNear(deltas[2], {-1, 0, 0});
}

// Morph targets over two primitives: zeros stand in where a primitive has no target (or no target
// normals), and deltas are mirrored like the positions.
TEST_F(GltfBufferTest, MorphTargetsSpanThePrimitivesOfTheirMesh) {
    const int positions = Accessor(fmt::format(R"("bufferView":{},"componentType":5126,"count":3,"type":"VEC3")",
                                               View<float>({0, 0, 0, 1, 0, 0, 0, 1, 0})));
    const int moved = Accessor(fmt::format(R"("bufferView":{},"componentType":5126,"count":3,"type":"VEC3")",
                                           View<float>({1, 0, 0, 0, 2, 0, 0, 0, 3})));
    const int two = Accessor(fmt::format(R"("bufferView":{},"componentType":5126,"count":2,"type":"VEC3")",
                                         View<float>({1, 0, 0, 1, 0, 0})));
    // The same three vectors serve as position deltas in the first primitive and as normal deltas
    // in the second, so each delta array has one real half and one that must be filled with zeros.
    auto import = Load(fmt::format(R"({{"attributes":{{"POSITION":{}}},"targets":[{{"POSITION":{}}}]}},)"
                                   R"({{"attributes":{{"POSITION":{}}},"targets":[{{"NORMAL":{}}}]}})",
                                   positions, moved, positions, moved));
    const auto& frame = import->meshes.at(0)->BlendShapes().at(0).frames.at(0);
    ASSERT_EQ(frame.deltaVertices.size(), 6u);
    // Elements 0 to 2 belong to the first primitive and 3 to 5 to the second. Its normals hold the
    // real values from 3 on: (1, 0, 0) mirrored at 3, then (0, 2, 0) at 4.
    ExpectNear(frame.deltaVertices[0], {-1, 0, 0});
    ExpectNear(frame.deltaVertices[2], {0, 0, 3});
    ExpectNear(frame.deltaVertices[4], {0, 0, 0});
    ASSERT_EQ(frame.deltaNormals.size(), 6u);
    ExpectNear(frame.deltaNormals[1], {0, 0, 0});
    ExpectNear(frame.deltaNormals[3], {-1, 0, 0});
    ExpectNear(frame.deltaNormals[4], {0, 2, 0});

    // Two deltas for three vertices: the target has to be refused rather than padded with a zero.
    EXPECT_THAT([&] { Load(fmt::format(R"({{"attributes":{{"POSITION":{}}},"targets":[{{"NORMAL":{}}}]}})", positions, two)); },
                ::testing::ThrowsMessage<GltfImportError>(HasSubstr("a morph target does not match its vertices")));
}

TEST_F(GltfBufferTest, IndicesOutsideTheirDataFailNamingTheFault) {
    const int positions = View<float>({0, 0, 0, 1, 0, 0, 0, 1, 0});
    const int p = Accessor(fmt::format(R"("bufferView":{},"componentType":5126,"count":3,"type":"VEC3")", positions));
    const int bad = Accessor(fmt::format(R"("bufferView":{},"componentType":5125,"count":3,"type":"SCALAR")",
                                         View<std::uint32_t>({0, 7, 1})));
    // Index 9 lies outside the three elements of the accessor that uses it.
    const int sparseIndex = View<std::uint16_t>({9});
    const int sparse = Accessor(fmt::format(
        R"("componentType":5126,"count":3,"type":"VEC3","sparse":{{"count":1,"indices":{{"bufferView":{},"componentType":5123}},)"
        R"("values":{{"bufferView":{}}}}})",
        sparseIndex, positions));
    // Four replacements cannot fit three elements. The index view holds just one value, so the
    // expected message also requires the count to be checked before the indices are read.
    const int tooMany = Accessor(fmt::format(
        R"("componentType":5126,"count":3,"type":"VEC3","sparse":{{"count":4,"indices":{{"bufferView":{},"componentType":5123}},)"
        R"("values":{{"bufferView":{}}}}})",
        sparseIndex, positions));
    // Elements without a buffer view cost the file nothing: a count far beyond its data is refused
    // before anything is allocated for it.
    const int hugePositions = Accessor(R"("componentType":5126,"count":100000000,"type":"VEC3")");
    const int hugeUv = Accessor(R"("componentType":5126,"count":1000000000,"type":"VEC2")");
    // Enough indices to be read four lanes at a time, one of them out of range: the first beyond
    // the last vertex, one in the middle, or one beyond the largest signed index.
    std::vector<std::uint32_t> many(24, 1);
    // The vertices are 0 to 2, so 3 is the smallest index out of range. It sits in the last place
    // of the last group of four.
    many[23] = 3;
    const int manyJustBeyond = Accessor(fmt::format(R"("bufferView":{},"componentType":5125,"count":24,"type":"SCALAR")",
                                                    View(many)));
    // Puts the valid index back so that each list has exactly one bad entry and the message can
    // name no other.
    many[23] = 1;
    many[13] = 9;
    const int manyBad = Accessor(fmt::format(R"("bufferView":{},"componentType":5125,"count":24,"type":"SCALAR")",
                                             View(many)));
    many[13] = 1;
    // Equal to 4294967280, but -16 if taken as a signed 32-bit number, which a signed "less than
    // 3" test would let through.
    many[6] = 0xFFFFFFF0u;
    const int manyHuge = Accessor(fmt::format(R"("bufferView":{},"componentType":5125,"count":24,"type":"SCALAR")",
                                              View(many)));
    // Each file carries all the accessors above, broken ones included. The primitive decides which
    // are used, so the message must name that case's fault and not one from an accessor it does
    // not refer to.
    const std::pair<std::string, const char*> cases[] = {
        {fmt::format(R"({{"attributes":{{"POSITION":{}}},"indices":{}}})", p, bad), "index 7 is beyond its 3 vertices"},
        {fmt::format(R"({{"attributes":{{"POSITION":{}}},"indices":{}}})", p, manyJustBeyond),
         "index 3 is beyond its 3 vertices"},
        {fmt::format(R"({{"attributes":{{"POSITION":{}}},"indices":{}}})", p, manyBad), "index 9 is beyond its 3 vertices"},
        {fmt::format(R"({{"attributes":{{"POSITION":{}}},"indices":{}}})", p, manyHuge),
         "index 4294967280 is beyond its 3 vertices"},
        {fmt::format(R"({{"attributes":{{"POSITION":{}}}}})", hugePositions), "100000000 elements but no buffer view"},
        {fmt::format(R"({{"attributes":{{"POSITION":{},"TEXCOORD_0":{}}}}})", p, hugeUv),
         "1000000000 elements but no buffer view"},
        {fmt::format(R"({{"attributes":{{"POSITION":{}}}}})", sparse), "sparse index 9"},
        {fmt::format(R"({{"attributes":{{"POSITION":{}}}}})", tooMany), "4 sparse values for 3 elements"},
    };
    for (const auto& entry : cases) {
        const char* fault = entry.second;
        SCOPED_TRACE(fault);
        EXPECT_THAT([&] { Load(entry.first); }, ::testing::ThrowsMessage<GltfImportError>(HasSubstr(fault)));
    }
}

// A 1 x 2 image, top red, bottom blue, as a file's only texture: the engine's rows run bottom-up.
TEST_F(GltfImporterTest, TexturePixelsKeepTheirColoursWithRowsBottomUp) {
    render::Texture2D source(1, 2);
    // Rows start at the bottom, so the half-transparent blue comes first. Its alpha of 128 also
    // shows whether colour and alpha are kept apart: blue multiplied by alpha would no longer read
    // 255.
    const Color32 pixels[] = {Color32(0, 0, 255, 128), Color32(255, 0, 0, 255)};
    source.SetPixels32(pixels);
    const auto png = source.EncodeToPNG();
    // The document has a texture but no scene, node or material, so the image must be decoded by
    // the load itself, without Instantiate.
    const std::string json =
        R"({"asset":{"version":"2.0"},"images":[{"uri":"data:image/png;base64,)" +
        crypto::Base64Encode(std::string_view(reinterpret_cast<const char*>(png.data()), png.size())) +
        R"("}],"textures":[{"source":0}]})";
    auto import = importer.LoadText(json, {});
    ASSERT_TRUE(import->textures.at(0));
    const auto read = import->textures[0]->GetPixels32();
    ASSERT_EQ(read.size(), 2u);
    // The PNG's first row is the source's top row, so the round trip keeps both in place.
    EXPECT_EQ(read[0].b, 255);
    EXPECT_EQ(read[0].a, 128);
    EXPECT_EQ(read[1].r, 255);
    EXPECT_EQ(read[1].a, 255);
}

TEST_F(GltfImporterTest, RandomBytesFailAsImportErrors) {
    // The fixed seed gives the same bytes on every run, so a failing round can be repeated.
    std::mt19937 random(7);
    std::vector<std::uint8_t> bytes(512);
    // Odd rounds start with the magic and version 2, leaving the length field and what follows
    // random; even rounds are random from the first byte.
    for (int round = 0; round < 50; ++round) {
        for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
        // A valid header makes the parser look further in.
        if (round % 2) std::copy_n("glTF\x02\0\0\0", 8, bytes.begin());
        EXPECT_THROW(importer.LoadBinary(bytes, {}), GltfImportError);
    }
}

// tinygltf throws, rather than reporting, for a binary file whose first buffer is empty.
TEST_F(GltfImporterTest, AFileThatMakesTheParserThrowFailsAsAnImportError) {
    std::string json = R"({"asset":{"version":"2.0"},"buffers":[{"byteLength":0}]})";
    // Chunks in a binary glTF must be a multiple of 4 bytes long, and JSON is padded with spaces.
    // The outer remainder turns a needless 4 into 0 when the size already fits.
    json.append((4 - json.size() % 4) % 4, ' ');
    // Appends a 32-bit number lowest byte first, as the format requires on any host: 8 becomes 08
    // 00 00 00.
    auto word = [](std::string& into, std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) into.push_back(static_cast<char>(value >> shift));
    };
    std::string chunks;
    // Has to follow the padding, since the chunk length counts the spaces.
    word(chunks, static_cast<std::uint32_t>(json.size()));
    chunks += "JSON" + json;
    word(chunks, 8);
    // The explicit length keeps the zero byte that ends the chunk type; building the string from
    // the bare literal would stop before it. The eight zeros match the length written just above.
    chunks += std::string("BIN\0", 4) + std::string(8, '\0');
    std::string file = "glTF";
    word(file, 2);
    // The total counts the 12-byte header (magic, version and this length) as well as the chunks,
    // so it can be written only once they are complete.
    word(file, static_cast<std::uint32_t>(12 + chunks.size()));
    file += chunks;
    try {
        importer.LoadBinary({reinterpret_cast<const std::uint8_t*>(file.data()), file.size()}, {});
        ADD_FAILURE() << "imported";
    } catch (const GltfImportError& e) {
        // The text shows that the importer caught the parser's own exception and turned it into
        // its error type, so callers have one type to handle.
        EXPECT_THAT(e.what(), HasSubstr("glTF binary data could not be read: the parser failed"));
    }
}

}  // namespace
}  // namespace korvan
