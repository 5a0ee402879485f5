// Reading shader bundles: what a valid one gives, and what each kind of broken one says.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/render/Material.h"
#include "spots/assets/shaders/ShaderBundle.h"
#include "spots/tests/ShaderBundleFixtures.h"

namespace korvan {
namespace {

using testing::BundleEntries;
using testing::ValidBundle;
using testing::ZipBytes;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Follows one shader from the zip bytes to the state it draws with, so it covers the manifest, the
// pass and the link between them through property names.
TEST(ShaderBundleTest, AValidBundleGivesItsShadersWithPropertiesTagsAndPass) {
    const auto bytes = ZipBytes(ValidBundle());
    const auto bundle = ShaderBundle::Read(bytes, "glow.shaderBundle");
    EXPECT_THAT(bundle->AssetNames(), ElementsAre("Glow"));
    // An asset the bundle does not list gives an empty result, where a broken bundle throws from
    // Read.
    EXPECT_FALSE(bundle->LoadShader("Other"));
    const auto shader = bundle->LoadShader("Glow");
    ASSERT_TRUE(shader);
    EXPECT_EQ(shader->Name(), "Korvan/Glow");
    EXPECT_EQ(shader->RenderQueue(), 2450);
    EXPECT_EQ(shader->Tag("RenderType"), "TransparentCutout");

    render::Material material(shader);
    EXPECT_EQ(material.GetColor("_Color"), Color(0, 1, 0, 1));  // the declared default
    // Overrides the declared green with red. The cutoff is left alone, so the state below shows
    // one value set on the material beside one that comes from the manifest's default.
    material.SetColor("_Color", Color(1, 0, 0, 1));
    material.SetMainTextureScale({2.0f, 2.0f});
    const auto state = shader->MainSubShader().program(render::DrawProperties(&material, nullptr, nullptr));
    ASSERT_TRUE(state);
    EXPECT_EQ(state->color, Color(1, 0, 0, 1));
    EXPECT_EQ(state->alphaClip, 0.5f);
    EXPECT_EQ(state->cull, render::CullMode::Off);
    // The scale set above fills the first two numbers, and the offset that was never set stays 0
    // in the last two.
    EXPECT_EQ(state->textureScaleOffset, Vector4(2, 2, 0, 0));
}

// Runs a table of bundles, each with one thing wrong, and checks that the message names that
// thing. A new kind of failure needs only a new row.
TEST(ShaderBundleTest, BrokenBundlesFailWithWhatWasWrong) {
    auto valid = ZipBytes(ValidBundle());
    auto truncated = valid;
    // A zip keeps its central directory at the end, so half the bytes still begin like a zip but
    // have lost the index of entries.
    truncated.resize(truncated.size() / 2);
    const std::string garbage = "this is no zip archive at all";
    const std::vector<std::uint8_t> corrupt(garbage.begin(), garbage.end());
    // Both passes are present whatever the manifest says, so a row built with this fails because
    // of its manifest text and not because of a missing entry.
    auto manifest = [](const std::string& text) {
        return ZipBytes({{"manifest.json", text}, {"passes/Glow.json", testing::kPass}, {"passes/Plain.json", "{}"}});
    };
    // The inside of a shader object without its braces, so that rows can append "properties" or
    // repeat it. Its pass is the empty "{}", which names no property, so a row without a "_Color"
    // declaration does not fail for that reason first.
    const std::string shader = R"("asset": "Glow", "name": "Korvan/Glow", "pass": "passes/Plain.json")";
    // The message is only a part of the expected text, so a row can leave out the common
    // beginning.
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* message;
    };
    const Case cases[] = {
        {"corrupt", corrupt, "shader bundle 'b' is not a zip archive"},
        {"truncated", truncated, "shader bundle 'b' is truncated or damaged"},
        {"missing pass", ZipBytes({{"manifest.json", testing::Manifest("Glow", "passes/missing.json")}}),
         "names the pass 'passes/missing.json' for shader 'Korvan/Glow', which the bundle does not hold"},
        {"entry leaving its folder", ZipBytes({{"manifest.json", "{}"}, {"../evil.json", "{}"}}),
         "the entry '../evil.json' leaves the bundle's folder and is refused"},
        {"absolute entry", ZipBytes({{"/etc/evil.json", "{}"}}), "the entry '/etc/evil.json' leaves the bundle's folder"},
        {"pass leaving its folder", manifest(R"({"format": 1, "shaders": [{"asset": "G", "name": "G", "pass": "a/../../x"}]})"),
         "names the pass 'a/../../x', which leaves the bundle's folder"},
        {"no manifest", ZipBytes({{"passes/Glow.json", testing::kPass}}), "shader bundle 'b' holds no 'manifest.json'"},
        {"manifest not JSON", manifest("{\"format\": 1,"), "shader bundle 'b': the manifest is not valid JSON"},
        {"other format", manifest(R"({"format": 2, "shaders": []})"), "the manifest has format 2, not 1"},
        {"no shader list", manifest(R"({"format": 1})"), "the manifest has no 'shaders' array"},
        {"no asset name", manifest(R"({"format": 1, "shaders": [{"name": "G", "pass": "passes/Glow.json"}]})"),
         "shaders[0] has no 'asset'"},
        {"repeated asset", manifest(R"({"format": 1, "shaders": [{)" + shader + "}, {" + shader + "}]}"),
         "shaders[1] repeats the asset 'Glow'"},
        {"unknown property type",
         manifest(R"({"format": 1, "shaders": [{)" + shader + R"(, "properties": [{"name": "_M", "type": "Matrix"}]}]})"),
         "properties[0] has the unknown type 'Matrix'"},
        {"default of the wrong shape",
         manifest(R"({"format": 1, "shaders": [{)" + shader + R"(, "properties": [{"name": "_C", "type": "Color", "default": 1}]}]})"),
         "'default' is not an array of 4 numbers"},
        {"pass naming an undeclared property",
         manifest(R"({"format": 1, "shaders": [{"asset": "G", "name": "G", "pass": "passes/Glow.json"}]})"),
         "'color' names '_Color', which the shader does not declare"},
    };
    for (const auto& c : cases) {
        try {
            ShaderBundle::Read(c.bytes, "b");
            // ADD_FAILURE records the failure without leaving the test, so the remaining rows
            // still run. An exception of another type is not caught here and ends the whole test.
            ADD_FAILURE() << c.what << ": read without an error";
        } catch (const ShaderBundleError& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.message)) << c.what;
        }
    }
}

}  // namespace
}  // namespace korvan
