// The system's glTF extensions read from a small file, the custom-shader materials, and the scene
// instantiator's lightmaps, colliders and blend shapes on a scene built for that file.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/testing/SourceDir.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Colliders.h"
#include "platform/render/Lightmaps.h"
#include "platform/render/Renderer.h"
#include "platform/testing/TestRuntime.h"
#include "spots/assets/gltf/CustomShaderMaterialGenerator.h"
#include "spots/assets/gltf/KorvanGltfExtensions.h"
#include "spots/assets/gltf/KorvanSceneInstantiator.h"
#include "spots/assets/gltf/LightmapLifetimeHelper.h"

namespace korvan {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Tests run the glTF extension readers, writers and material generator, then the scene
// instantiator, against one small glTF file. The reading tests work on parsed nodes, textures and
// materials alone. The material tests add a shader lookup and a stand-by generator that labels its
// results. The scene tests build game objects by hand, one per glTF node, call EndScene once and
// then inspect the components, the meshes and the lightmap list. Colour space, lightmap list and
// extension registry are shared by the whole process, so tests have to set or clear them.
const std::string kFixture = korvan::testing::SourceDir() + "/testdata/gltf/korvan-extensions.gltf";

// A failed load is reported with EXPECT_TRUE, since ASSERT_TRUE cannot be used in a function that
// returns a value. The test then carries on with whatever was parsed, so later indexing into nodes
// or materials relies on a good load.
tinygltf::Model LoadFixture() {
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string error, warning;
    EXPECT_TRUE(loader.LoadASCIIFromFile(&model, &error, &warning, kFixture)) << error;
    return model;
}

// Warnings and errors written while it lives.
class LogCapture {
public:
    LogCapture() {
        // The handler holds a raw pointer to this object, so a capture has to stay where it was
        // built while it is subscribed.
        subscription_ = Log::OnMessage([this](const LogMessage& message) {
            if (message.level >= LogLevel::Warning) lines.push_back(message.text);
        });
    }
    // Ends the subscription before the lines are destroyed; a message logged later would otherwise
    // be appended to a dead vector.
    ~LogCapture() { subscription_->Dispose(); }
    // Matches any part of a captured line, so tests can name the telling words of a message
    // without repeating all of it.
    bool Has(const std::string& part) const {
        for (const auto& line : lines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;

private:
    DisposablePtr subscription_;
};

// Names the material it makes after the glTF material, so a test sees which path made it.
class StandardGenerator final : public IGltfMaterialGenerator {
public:
    std::shared_ptr<render::Material> GenerateMaterial(const tinygltf::Material& material, const GltfImport&,
                                                       bool) override {
        // The shader differs from the one used for the default material, but tests tell the two
        // paths apart by name: a glTF material called "plain" becomes "standard plain".
        auto result = std::make_shared<render::Material>(render::Shader::Find(render::BuiltinShaders::UnlitTexture));
        result->SetName("standard " + material.name);
        return result;
    }
    std::shared_ptr<render::Material> GenerateDefaultMaterial(bool) override {
        auto result = std::make_shared<render::Material>(render::Shader::Find(render::BuiltinShaders::UnlitColor));
        result->SetName("standard default");
        return result;
    }
};

// Makes a texture one pixel high and as wide as the list, so two colours give a 2 x 1 texture.
// Pixels must be set before Apply, because passing readable as false makes Apply give up read
// access to them.
std::shared_ptr<render::Texture2D> Pixels(std::vector<Color32> pixels, bool readable = true) {
    auto texture = std::make_shared<render::Texture2D>(static_cast<int>(pixels.size()), 1);
    texture->SetPixels32(pixels);
    texture->Apply(false, !readable);
    return texture;
}

TEST(GltfExtensionReadingTest, PresenceRulesDropObjectsThatAreEmptyOrWithoutId) {
    const auto model = LoadFixture();
    struct Case {
        int node;
        bool collider, lightmap, skinning;
    };
    // Columns are node index, collider, lightmap and skinning. Node 2 expects none of the three,
    // so Any must be false for it as well.
    const Case cases[] = {{0, true, true, false}, {1, false, true, false}, {2, false, false, false},
                          {3, false, false, true}};
    for (const auto& c : cases) {
        const auto extensions = KorvanSceneInstantiator::NodeExtensions_OnValidate(model.nodes[c.node], c.node);
        EXPECT_EQ(extensions.collider.has_value(), c.collider) << "node " << c.node;
        EXPECT_EQ(extensions.lightmap.has_value(), c.lightmap) << "node " << c.node;
        EXPECT_EQ(extensions.skinning.has_value(), c.skinning) << "node " << c.node;
        EXPECT_EQ(extensions.Any(), c.collider || c.lightmap || c.skinning);
    }
    const auto walls = ReadNodeExtensions(model.nodes[0], 0);
    // All six entries survive reading, even the one of an unknown type and the one with a bad mesh
    // id. Sorting those out is left to the instantiator, which makes five colliders from them.
    ASSERT_EQ(walls.collider->colliderNodes.size(), 6u);
    EXPECT_EQ(walls.collider->colliderNodes[2].direction, 2);
    EXPECT_EQ(walls.lightmap->scaleOffset, Vector4(0.5f, 0.5f, 0.25f, 0.0f));
    EXPECT_FALSE(ReadCustomShader(model.materials[1], 1));  // empty name
    EXPECT_FALSE(ReadCustomShader(model.materials[4], 4));  // no extension
    // Asserted first because the next line dereferences the optional.
    ASSERT_TRUE(ReadLightmapTexture(model.textures[2], 2));
    EXPECT_EQ(ReadLightmapTexture(model.textures[2], 2)->type, LightmapTextureType::lightmapDir);
    EXPECT_FALSE(ReadLightmapTexture(model.textures[3], 3));
}

TEST(GltfExtensionReadingTest, MembersOfTheWrongTypeTakeTheirDefaultsWithAWarningNamingThem) {
    LogCapture log;
    tinygltf::Node node;
    std::string error;
    tinygltf::Value value;
    tinygltf::Value::Object lightmap;
    // A string where an integer belongs. The lightmap is then left without a usable id, and the
    // presence rule drops the whole object.
    lightmap["id"] = tinygltf::Value(std::string("two"));
    node.extensions["KORVAN_lightmap"] = tinygltf::Value(lightmap);
    tinygltf::Value::Object collider;
    collider["colliderNodes"] = tinygltf::Value(tinygltf::Value::Array{tinygltf::Value(tinygltf::Value::Object{
        {"colliderType", tinygltf::Value(std::string("sphere"))}, {"radius", tinygltf::Value(std::string("big"))}})});
    node.extensions["KORVAN_collider"] = tinygltf::Value(collider);
    node.extensions["KORVAN_skinning"] = tinygltf::Value(std::string("not an object"));

    const auto extensions = ReadNodeExtensions(node, 5);
    // The two kinds of damage end differently: a lightmap without its id disappears, while a
    // collider with an unreadable radius stays and gets radius 0.
    EXPECT_FALSE(extensions.lightmap);
    ASSERT_TRUE(extensions.collider);
    EXPECT_EQ(extensions.collider->colliderNodes[0].radius, 0.0f);
    EXPECT_FALSE(extensions.skinning);
    EXPECT_TRUE(log.Has("node 5 KORVAN_lightmap: 'id' is not an integer"));
    EXPECT_TRUE(log.Has("node 5 KORVAN_collider: 'radius' is not a number"));
    EXPECT_TRUE(log.Has("node 5 KORVAN_skinning: the extension is not an object"));
}

TEST(GltfExtensionReadingTest, RecordsWrittenBackReadTheSame) {
    // The values are positional, so reordering the record's fields would silently change this
    // data. In the capsule, {1, 2, 3} is the centre and 2.0f the height; in the mesh entry the
    // last number, 4, is the mesh id. All three are checked after reading.
    ColliderNodes colliders{{{"capsule", {1, 2, 3}, {0, 0, 0}, 0.5f, 2.0f, 1, 0}, {"mesh", {}, {}, 0, 0, 0, 4}}};
    LightmapNode lightmap{2, {0.5f, 0.25f, 0.125f, 0.0f}};
    SkinningNode skinning{{100.0f, 50.0f}};
    tinygltf::Node node;
    node.extensions["KORVAN_collider"] = ToGltfValue(colliders);
    node.extensions["KORVAN_lightmap"] = ToGltfValue(lightmap);
    node.extensions["KORVAN_skinning"] = ToGltfValue(skinning);
    const auto read = ReadNodeExtensions(node, 0);
    // The three reads are asserted together because each optional is dereferenced below.
    ASSERT_TRUE(read.collider && read.lightmap && read.skinning);
    EXPECT_EQ(read.collider->colliderNodes[0].center, Vector3(1, 2, 3));
    EXPECT_EQ(read.collider->colliderNodes[0].height, 2.0f);
    EXPECT_EQ(read.collider->colliderNodes[1].meshId, 4);
    EXPECT_EQ(read.lightmap->id, 2);
    EXPECT_EQ(read.lightmap->scaleOffset, lightmap.scaleOffset);
    EXPECT_THAT(read.skinning->maxWeights, ElementsAre(100.0f, 50.0f));

    tinygltf::Texture texture;
    texture.extensions["KORVAN_lightmap"] = ToGltfValue(
        LightmapTexture{1, LightmapTextureType::shadowMask, LightmapTextureColorSpace::linear_to_sRGB,
                        LightmapTextureEncoding::rgbm});
    const auto readTexture = ReadLightmapTexture(texture, 0);
    ASSERT_TRUE(readTexture);
    EXPECT_EQ(readTexture->type, LightmapTextureType::shadowMask);
    EXPECT_EQ(readTexture->encoding, LightmapTextureEncoding::rgbm);

    CustomShader shader{"Korvan/Glow", {}};
    // Each property fills the slot that fits its type and leaves the others empty: a colour takes
    // the list of four numbers, a range the single float, a texture the last record.
    shader.properties.push_back({"_Color", CustomShaderPropertyType::Color, {1, 0, 0, 1}, {}, 0, {}});
    shader.properties.push_back({"_Glow", CustomShaderPropertyType::Range, {}, {}, 0.5f, {}});
    shader.properties.push_back(
        {"_MainTex", CustomShaderPropertyType::Texture, {}, {}, 0, CustomShaderTexture{2, 1, std::vector<float>{0.5f, 0}, {}}});
    tinygltf::Material material;
    // Unlike the node and texture records, which are assigned under a key here, the shader is
    // written by a function that takes the material itself.
    WriteCustomShader(material, shader);
    const auto readShader = ReadCustomShader(material, 0);
    ASSERT_TRUE(readShader);
    ASSERT_EQ(readShader->properties.size(), 3u);
    EXPECT_THAT(readShader->properties[0].color, ElementsAre(1, 0, 0, 1));
    EXPECT_EQ(readShader->properties[1].floatValue, 0.5f);
    ASSERT_TRUE(readShader->properties[2].texture);
    EXPECT_EQ(readShader->properties[2].texture->index, 2);
    EXPECT_EQ(readShader->properties[2].texture->texCoord, 1);
    EXPECT_THAT(*readShader->properties[2].texture->offset, ElementsAre(0.5f, 0.0f));
    // The scale was left unset when written and must come back unset, not as a made-up default.
    EXPECT_FALSE(readShader->properties[2].texture->scale);
}

TEST(GltfExtensionReadingTest, HandlersRegisterTheirNamesForTheirLifetime) {
    // The registry is static, so names left by an earlier test would make the checks below
    // meaningless.
    CustomExtensionsRegistry::Reset();
    GltfImport import;
    {
        CustomShaderMaterialGenerator generator(nullptr, std::make_shared<StandardGenerator>());
        // Held by pointer so that it can be destroyed in the middle of the block, while the second
        // instantiator is still alive.
        auto instantiator = std::make_unique<KorvanSceneInstantiator>(import);
        for (auto name : {"KORVAN_custom_shader", "KORVAN_lightmap", "KORVAN_collider", "KORVAN_skinning"})
            EXPECT_TRUE(CustomExtensionsRegistry::CheckSupportForUnknownExtension(name)) << name;
        // Shows that the registry does not simply accept any name with the same prefix.
        EXPECT_FALSE(CustomExtensionsRegistry::CheckSupportForUnknownExtension("KORVAN_particles"));
        // A second instantiator's names outlive the first one.
        KorvanSceneInstantiator second(import);
        // Both instantiators claimed the same names. If the first one's destruction simply erased
        // them, the next check would fail.
        instantiator.reset();
        EXPECT_TRUE(CustomExtensionsRegistry::CheckSupportForUnknownExtension("KORVAN_lightmap"));
    }
    // The generator and the second instantiator ended with the block above, so no claim is left on
    // any name.
    for (auto name : {"KORVAN_custom_shader", "KORVAN_lightmap", "KORVAN_collider", "KORVAN_skinning"})
        EXPECT_FALSE(CustomExtensionsRegistry::CheckSupportForUnknownExtension(name)) << name;
}

class CustomShaderMaterialTest : public ::testing::Test {
protected:
    // Slot 3 is the one texture filled in, as the glow material's _MainTex points there. The other
    // slots stay null.
    CustomShaderMaterialTest() {
        import.model = LoadFixture();
        import.textures.resize(import.model.textures.size());
        import.textures[3] = Pixels({{255, 255, 255, 255}});
        render::ShaderDescription description{"Korvan/Glow", {}, {}, render::RenderQueue::Geometry};
        description.subShaders.push_back({{}, [](const render::DrawProperties&) { return render::PassState{}; }});
        glow = std::make_shared<render::Shader>(description);
    }

    // The index counts the fixture's materials and is not checked, so it must lie within the
    // loaded model.
    std::shared_ptr<render::Material> Generate(int index) {
        return generator.GenerateMaterial(import.model.materials[index], import, false);
    }

    // Declared first, so it is built before the other members and destroyed after them.
    testing::TestRuntime runtime;
    GltfImport import;
    std::shared_ptr<const render::Shader> glow;
    // Shader names in the order the generator looked them up, which lets a test prove that a
    // material caused no lookup at all.
    std::vector<std::string> asked;
    // This member is built before the constructor body creates the glow shader. The lookup still
    // works because it captures this and reads the member at the moment of the call.
    CustomShaderMaterialGenerator generator{[this](const std::string& name) -> std::shared_ptr<const render::Shader> {
                                                asked.push_back(name);
                                                return name == "Korvan/Glow" ? glow : nullptr;
                                            },
                                            std::make_shared<StandardGenerator>()};
};

TEST_F(CustomShaderMaterialTest, PropertiesAreSetInOrderAndAnIntegerPropertyLeavesTheRestIntact) {
    LogCapture log;
    auto material = Generate(0);
    ASSERT_TRUE(material);
    EXPECT_EQ(material->GetShader(), glow);
    EXPECT_EQ(material->Name(), "glow");
    const Color red = material->GetColor("_Color");  // three numbers: alpha 1
    EXPECT_NEAR(red.r, 1.0f, 1e-6f);
    EXPECT_EQ(red.g, 0.0f);
    EXPECT_EQ(red.a, 1.0f);
    EXPECT_EQ(material->GetColor("_Tint"), Color::Black());      // two numbers: black
    // Four distinct numbers, so a swapped component would show.
    EXPECT_EQ(material->GetVector("_Wave"), Vector4(1, 2, 3, 4));
    EXPECT_FLOAT_EQ(material->GetFloat("_Glow"), 0.75f);
    EXPECT_FLOAT_EQ(material->GetFloat("_Fade"), 0.25f);
    EXPECT_EQ(material->GetTexture("_MainTex"), import.textures[3]);
    EXPECT_EQ(material->GetMainTextureOffset(), Vector2(0.25f, 0.0f));
    EXPECT_EQ(material->GetMainTextureScale(), Vector2(0.5f, 0.5f));
    // The unsupported integer property is skipped with a warning and leaves nothing on the
    // material, while the properties around it are still set.
    EXPECT_FALSE(material->HasProperty("_Steps"));
    EXPECT_TRUE(log.Has("property '_Steps': 'Int' is not implemented"));
}

TEST_F(CustomShaderMaterialTest, ColoursAreConvertedFromLinearToGamma) {
    auto material = Generate(3);  // Unlit/Color, found in the shader registry
    ASSERT_TRUE(material);
    const Color color = material->GetColor("_Color");
    // Full intensity is 1 in both spaces, and alpha is not converted: 0.5 stays 0.5.
    EXPECT_NEAR(color.b, 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(color.a, 0.5f);
    tinygltf::Material half;
    // Linear 0.214041 is about 0.5 in gamma space: 1.055 x 0.214041^(1/2.4) - 0.055 = 0.5. A mid
    // value is needed because 0 and 1 would pass without any conversion.
    CustomShader shader{"Unlit/Color", {{"_Color", CustomShaderPropertyType::Color, {0.214041f, 0, 0}, {}, 0, {}}}};
    WriteCustomShader(half, shader);
    EXPECT_NEAR(generator.GenerateMaterial(half, import, false)->GetColor("_Color").r, 0.5f, 1e-4f);
}

TEST_F(CustomShaderMaterialTest, MaterialsWithoutAFoundShaderComeFromTheStandardGenerator) {
    LogCapture log;
    struct Case {
        int material;
        const char* name;
        bool warned;
    };
    // Materials 1 and 4 name no shader, so falling back is normal and silent. Material 2 names one
    // that cannot be found, which earns a warning.
    const Case cases[] = {{1, "standard unnamed", false}, {2, "standard missing", true}, {4, "standard plain", false}};
    for (const auto& c : cases) {
        // Without this, the warning from material 2 would still be there when material 4 is
        // checked.
        log.lines.clear();
        EXPECT_EQ(Generate(c.material)->Name(), c.name);
        EXPECT_EQ(log.Has("MissingShader: shader 'Korvan/Missing' was not found"), c.warned) << c.name;
    }
    // Materials 1 and 4 reached the standard generator without a lookup. This has to be checked
    // before the next call, which asks for another shader and would lengthen the list.
    EXPECT_THAT(asked, ElementsAre("Korvan/Missing"));
    // Found through the registry after the runtime shaders had none.
    EXPECT_EQ(Generate(3)->GetShader()->Name(), "Unlit/Color");
    EXPECT_EQ(generator.GenerateDefaultMaterial(false)->Name(), "standard default");
}

// The fixture's scene as an importer would leave it, built in code.
class SceneInstantiatorTest : public ::testing::Test {
protected:
    SceneInstantiatorTest() {
        // Lightmaps are registered in linear space alone, so this has to be set before any
        // EndScene call.
        render::SetActiveColorSpace(render::ColorSpace::Linear);
        render::LightmapSettings::SetLightmaps({});
        import = MakeImport("model");
    }
    // The list is static and outlives the fixture; entries left behind would shift the indices
    // expected by code that runs later.
    ~SceneInstantiatorTest() override { render::LightmapSettings::SetLightmaps({}); }

    // Builds a full import under its own root. Every call also replaces the walls, face and blink
    // members, so after a second call they refer to the newer model's meshes, not to those of the
    // first.
    std::unique_ptr<GltfImport> MakeImport(const std::string& name) {
        auto result = std::make_unique<GltfImport>();
        result->model = LoadFixture();
        auto root = engine::GameObject::Create(name);
        result->root = engine::Ref<engine::Transform>(&root->GetTransform());
        // Objects are added in node order, flat under the root, so that nodeObjects[i] belongs to
        // nodes[i]. The instantiator's results are looked up by that index.
        for (const auto& node : result->model.nodes) {
            auto object = engine::GameObject::Create(node.name, result->root);
            result->nodeObjects.push_back(object);
        }
        // The import has this one mesh, so 0 is the only valid mesh id.
        walls = std::make_shared<render::Mesh>();
        result->meshes = {walls};
        result->nodeObjects[0]->AddComponent<render::MeshRenderer>()->SetMesh(walls);
        // This renderer has no mesh. It is there to be given a lightmap, and its node's lightmap
        // id has no match.
        result->nodeObjects[1]->AddComponent<render::MeshRenderer>();
        // Face has two shapes with one frame each, blink one shape with two frames. These are the
        // accepted and the refused case for reweighting.
        face = SkinnedMesh(*result->nodeObjects[3], {{"smile", 1}, {"frown", 1}});
        blink = SkinnedMesh(*result->nodeObjects[4], {{"blink", 2}});
        // lightmap-a (readable) and lightmap-b (not readable) form lightmap 0.
        result->textures = {Pixels({{255, 0, 255, 51}, {255, 255, 255, 26}}),
                            Pixels({{255, 255, 255, 26}}, false), Pixels({{0, 0, 0, 0}}), Pixels({{0, 0, 0, 0}})};
        return result;
    }

    // Frame f gets weight f and moves the first vertex by f x 0.1 along z, so two frames have
    // weights 1 and 2 and offsets 0.1 and 0.2. Each frame lists three deltas to match the three
    // vertices.
    static std::shared_ptr<render::Mesh> SkinnedMesh(engine::GameObject& object,
                                                     std::vector<std::pair<std::string, int>> shapes) {
        auto mesh = std::make_shared<render::Mesh>();
        mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
        for (const auto& [name, frames] : shapes)
            for (int f = 1; f <= frames; ++f)
                mesh->AddBlendShapeFrame(name, {static_cast<float>(f), {{0, 0, f * 0.1f}, {0, 0, 0}, {0, 0, 0}}, {}, {}});
        object.AddComponent<render::SkinnedMeshRenderer>()->SetSharedMesh(mesh);
        return mesh;
    }

    // Destroys the root at once, not at the end of a frame, so the effects on the lightmap list
    // can be checked on the next line. The import record itself remains, but its objects must not
    // be used again.
    static void Destroy(const GltfImport& of) {
        engine::Object::DestroyImmediate(engine::Ref<engine::Object>(&of.root->GetGameObject()));
    }

    testing::TestRuntime runtime;
    std::shared_ptr<render::Mesh> walls, face, blink;
    std::unique_ptr<GltfImport> import;
};

TEST_F(SceneInstantiatorTest, CollidersFollowTheNodesList) {
    // The instantiator is a temporary and is gone after this statement, so everything checked
    // below has to live on in the scene.
    KorvanSceneInstantiator(*import).EndScene();
    const auto& object = *import->nodeObjects[0];
    auto box = object.GetComponent<physics::BoxCollider>();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->center, Vector3(0, 1, 0));
    EXPECT_EQ(box->size, Vector3(1, 2, 3));
    auto sphere = object.GetComponent<physics::SphereCollider>();
    ASSERT_TRUE(sphere);
    EXPECT_EQ(sphere->radius, 0.5f);
    auto capsule = object.GetComponent<physics::CapsuleCollider>();
    ASSERT_TRUE(capsule);
    EXPECT_EQ(capsule->center, Vector3(1, 0, 0));
    EXPECT_EQ(capsule->height, 2.0f);
    EXPECT_EQ(capsule->direction, 2);
    const auto meshes = object.GetComponents<physics::MeshCollider>();
    ASSERT_EQ(meshes.size(), 2u);
    EXPECT_EQ(meshes[0]->sharedMesh, walls);
    EXPECT_TRUE(meshes[0]->convex);
    // The component is still added when its mesh cannot be found; it just has no mesh.
    EXPECT_FALSE(meshes[1]->sharedMesh);  // meshId 7 is out of range
    EXPECT_EQ(object.GetComponents<physics::Collider>().size(), 5u);  // "cone" makes none
    EXPECT_FALSE(import->nodeObjects[2]->GetComponent<physics::Collider>());
}

TEST_F(SceneInstantiatorTest, LightmapsAreRegisteredAndRenderersPointAtThem) {
    // Occupies index 0, so the model's own lightmap 0 has to land at index 1. Code that used the
    // glTF id directly as the index would fail here.
    render::LightmapSettings::SetLightmaps({{Pixels({{1, 1, 1, 1}}), nullptr, nullptr}});  // another model's
    LogCapture log;
    KorvanSceneInstantiator(*import).EndScene();

    const auto& lightmaps = render::LightmapSettings::Lightmaps();
    ASSERT_EQ(lightmaps.size(), 2u);  // one entry for the two textures of id 0
    // The texture visited last, lightmap-a, is readable: decoded in place, to linear.
    EXPECT_EQ(lightmaps[1].color, import->textures[0]);
    // Decoding in place also gives up read access, which keeps the same pixels from being decoded
    // twice.
    EXPECT_FALSE(import->textures[0]->IsReadable());
    auto helper = import->root->GetGameObject().GetComponent<LightmapLifetimeHelper>();
    ASSERT_TRUE(helper);
    // The helper lists the model's own entry alone, not the one that was there before.
    ASSERT_EQ(helper->LightmapDataList().size(), 1u);
    EXPECT_EQ(helper->LightmapDataList()[0].index, 1);
    // lightmap-b was not readable: a decoded copy the helper owns.
    ASSERT_EQ(helper->CopiedTexturesList().size(), 1u);
    EXPECT_TRUE(log.Has("'Hidden/Korvan/LightmapDecodeRGBM' was not found"));
    EXPECT_TRUE(log.Has("lightmap texture type '1' is currently not supported"));

    // This local is the renderer and hides the fixture's mesh of the same name.
    auto walls = import->nodeObjects[0]->GetComponent<render::Renderer>();
    // The node's id 0 is translated to the entry's place in the shared list, after the one already
    // present.
    EXPECT_EQ(walls->LightmapIndex(), 1);
    EXPECT_EQ(walls->LightmapScaleOffset(), Vector4(0.5f, 0.5f, 0.25f, 0.0f));
    EXPECT_FALSE(walls->CastShadows());
    EXPECT_FALSE(walls->ReceiveShadows());
    EXPECT_EQ(import->nodeObjects[0]->Layer(), 31);
    auto orphan = import->nodeObjects[1]->GetComponent<render::Renderer>();
    // -1 means no lightmap: an id without a registered entry leaves the renderer alone and logs a
    // warning.
    EXPECT_EQ(orphan->LightmapIndex(), -1);
    EXPECT_TRUE(log.Has("Skipping Orphan because the lightmap index could not be found"));
    EXPECT_EQ(render::LightmapSettings::Mode(), render::LightmapsMode::NonDirectional);
}

TEST_F(SceneInstantiatorTest, RgbmPixelsDecodeWithRangeFiveOnTheProcessor) {
    // (1, 0, 1) x 0.2 x 5 and 1 x 0.102 x 5 = 0.51 in gamma space, 0.223 in linear.
    auto inPlace = Pixels({{255, 0, 255, 51}, {255, 255, 255, 26}});
    // The flag asks for linear output; false keeps the result in gamma space.
    KorvanSceneInstantiator::DecodeRgbmPixels(*inPlace, true);
    auto plain = Pixels({{255, 255, 255, 26}});
    KorvanSceneInstantiator::DecodeRgbmPixels(*plain, false);
    const auto decoded = inPlace->Texels();
    EXPECT_EQ(decoded.bytes[0], Color32(255, 0, 255, 255));
    // Alpha is the multiplier: 26 / 255 x 5 = 0.51. In linear space that is 0.223, and 0.223 x 255
    // rounds to 57. Without the conversion, 0.51 x 255 gives the 130 expected below. The result's
    // alpha is set to 255, since the multiplier has been used up.
    EXPECT_EQ(decoded.bytes[1], Color32(57, 57, 57, 255));
    EXPECT_EQ(plain->Texels().bytes[0], Color32(130, 130, 130, 255));
    LogCapture log;
    // The first call ended read access, so this one must log and leave the pixels as they are.
    // Texels still returns the bytes, which is how the test can compare them.
    KorvanSceneInstantiator::DecodeRgbmPixels(*plain, false);  // no longer readable
    EXPECT_EQ(plain->Texels().bytes[0], Color32(130, 130, 130, 255));
    EXPECT_FALSE(log.lines.empty());
}

TEST_F(SceneInstantiatorTest, InGammaColourSpaceNoLightmapIsRegistered) {
    render::SetActiveColorSpace(render::ColorSpace::Gamma);
    LogCapture log;
    KorvanSceneInstantiator(*import).EndScene();
    // Restored before the checks, so a failing one cannot leave the process in gamma space.
    render::SetActiveColorSpace(render::ColorSpace::Linear);
    EXPECT_TRUE(render::LightmapSettings::Lightmaps().empty());
    // One warning for each of the three textures that carry the lightmap extension; the fourth has
    // none. The count compares whole lines, so the text must match exactly.
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "lightmaps are only supported in linear color space currently"),
              3);
    // The helper is added for registered lightmaps, so a model without any does not get one.
    EXPECT_FALSE(import->root->GetGameObject().GetComponent<LightmapLifetimeHelper>());
    EXPECT_EQ(import->nodeObjects[0]->GetComponent<render::Renderer>()->LightmapIndex(), -1);
}

TEST_F(SceneInstantiatorTest, RemovingOneModelLeavesTheOtherModelsLightmapsAndIndices) {
    KorvanSceneInstantiator(*import).EndScene();
    auto second = MakeImport("second");
    KorvanSceneInstantiator(*second).EndScene();
    ASSERT_EQ(render::LightmapSettings::Lightmaps().size(), 2u);
    auto secondWalls = second->nodeObjects[0]->GetComponent<render::Renderer>();
    ASSERT_EQ(secondWalls->LightmapIndex(), 1);
    // The colour texture and the list of copies are taken now, because the entry and the helper go
    // away with their models.
    const auto secondColor = render::LightmapSettings::Lightmaps()[1].color;
    auto copied = second->root->GetGameObject().GetComponent<LightmapLifetimeHelper>()->CopiedTexturesList();

    Destroy(*import);
    ASSERT_EQ(render::LightmapSettings::Lightmaps().size(), 2u);
    // The slot is emptied but kept. Removing it would move the second model's entry from 1 to 0,
    // while its renderers still hold index 1.
    EXPECT_TRUE(render::LightmapSettings::Lightmaps()[0].IsEmpty());
    EXPECT_EQ(render::LightmapSettings::Lightmaps()[secondWalls->LightmapIndex()].color, secondColor);

    Destroy(*second);
    // With no model left to keep an index valid, the empty slot goes too, and the list does not
    // grow with every load and unload.
    EXPECT_TRUE(render::LightmapSettings::Lightmaps().empty());
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_TRUE(copied[0]->IsDestroyed());  // the copies live as long as their model
}

TEST_F(SceneInstantiatorTest, BlendShapesAreReweightedOnlyWhenEveryShapeHasOneFrame) {
    LogCapture log;
    KorvanSceneInstantiator(*import).EndScene();
    ASSERT_EQ(face->BlendShapeCount(), 2);
    EXPECT_EQ(face->BlendShapes()[0].name, "smile");
    // The weights come from the node's maxWeights, matched by position: smile goes from 1 to 100
    // and frown from 1 to 50. The vertex deltas stay as they were.
    EXPECT_EQ(face->BlendShapes()[0].frames[0].weight, 100.0f);
    EXPECT_EQ(face->BlendShapes()[1].frames[0].weight, 50.0f);
    EXPECT_EQ(face->BlendShapes()[1].frames[0].deltaVertices[0], Vector3(0, 0, 0.1f));
    // The two-frame shape is left out of the count, so the counts differ: unchanged.
    ASSERT_EQ(blink->BlendShapeCount(), 1);
    // Both frames and their old weights must still be there, because refusing a mesh must not
    // leave it half rebuilt.
    EXPECT_EQ(blink->BlendShapes()[0].frames.size(), 2u);
    EXPECT_EQ(blink->BlendShapes()[0].frames[1].weight, 2.0f);
    EXPECT_TRUE(log.Has("Only 1 blend shape frame is currently supported"));
    EXPECT_TRUE(log.Has("Count mismatch between shapeFrame data and the skinningNode.maxWeights"));
}

TEST_F(SceneInstantiatorTest, SkinningWithoutASkinnedRendererOrMeshIsLoggedAndSkipped) {
    import->nodeObjects[3]->GetComponent<render::SkinnedMeshRenderer>()->SetSharedMesh(nullptr);
    // Removes the component alone, so the node's object stays. Node 3 keeps its renderer but loses
    // its mesh, which gives the two failures separate messages.
    engine::Object::DestroyImmediate(
        engine::Ref<engine::Object>(import->nodeObjects[4]->GetComponent<render::SkinnedMeshRenderer>().Get()));
    LogCapture log;
    // Both problems are met in one call, so the first must not stop the second node from being
    // handled.
    KorvanSceneInstantiator(*import).EndScene();
    EXPECT_TRUE(log.Has("no mesh was found for the skinned mesh renderer of 'Face'"));
    EXPECT_TRUE(log.Has("a skinned mesh renderer is expected on 'Blink'"));
}

}  // namespace
}  // namespace korvan
