/*
 * Checks the rules that meshes and materials keep, without a runtime or any rendering. Mesh
 * setters reject arrays that disagree with the data already held, so the order of calls matters:
 * vertices come before the triangles that index them. Materials read through to their shader's
 * defaults until a value is set.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Shader.h"

namespace korvan::render::tests {
namespace {

TEST(MeshTest, BadArraysFailAndLeaveTheMeshAsItWas) {
    Mesh mesh;
    mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 2}});
    mesh.SetTriangles({0, 1, 2});
    EXPECT_EQ(mesh.GetBounds().Max(), Vector3(1, 1, 2));
    EXPECT_THROW(mesh.SetTriangles({0, 1, 3}), std::invalid_argument);
    // A triangle list must hold a multiple of three indices.
    EXPECT_THROW(mesh.SetTriangles({0, 1}), std::invalid_argument);
    EXPECT_THROW(mesh.SetVertices({{0, 0, 0}}), std::invalid_argument);  // the triangles use vertex 2
    // One UV for three vertices: the counts must match.
    EXPECT_THROW(mesh.SetUV({{0, 0}}), std::invalid_argument);
    EXPECT_THROW(mesh.GetTriangles(1), std::out_of_range);
    // A caller's largest index is held to the vertices, and its list still to whole triangles.
    EXPECT_THROW(mesh.SetTriangles({0, 1, 3}, 0, 3), std::invalid_argument);
    EXPECT_THROW(mesh.SetTriangles({0, 1, 2}, 0, -1), std::invalid_argument);
    EXPECT_THROW(mesh.SetTriangles({0, 1}, 0, 1), std::invalid_argument);
    // With one sub-mesh present, index 1 may be created but 2 would leave a gap.
    EXPECT_THROW(mesh.SetTriangles({0, 1, 2}, 2, 2), std::out_of_range);
    // After the failed calls above, the original three vertices and one triangle must still be
    // there.
    EXPECT_EQ(mesh.Vertices().size(), 3u);
    EXPECT_EQ(mesh.Triangles(), (std::vector<int>{0, 1, 2}));

    mesh.SetTriangles({2, 1, 0}, 1);  // the next sub-mesh is made
    EXPECT_EQ(mesh.SubMeshCount(), 2);
    EXPECT_EQ(mesh.Triangles(), (std::vector<int>{0, 1, 2, 2, 1, 0}));

    // Vertices with the box their maker found; emptied vertices have no box whatever is given.
    Bounds box;
    box.SetMinMax({0, 0, 0}, {1, 1, 2});
    // Supplying a box doesn't skip the check of existing triangles against the new vertex count.
    EXPECT_THROW(mesh.SetVertices({{0, 0, 0}}, box), std::invalid_argument);
    mesh.SetVertices({{1, 1, 2}, {0, 1, 0}, {0, 0, 0}}, box);
    EXPECT_EQ(mesh.GetBounds(), box);
    // The triangles must go first, since emptying the vertices under them would be refused.
    mesh.SetSubMeshCount(0);
    mesh.SetVertices({}, box);
    EXPECT_EQ(mesh.GetBounds(), Bounds());
}

TEST(MaterialTest, UnsetPropertiesReadAsTheShaderDefaults) {
    Material material(Shader::Find(BuiltinShaders::UnlitCutout));
    EXPECT_EQ(material.GetMainColor(), Color::White());
    EXPECT_FLOAT_EQ(material.GetFloat("_Cutoff"), 0.5f);
    EXPECT_EQ(material.GetMainTextureScale(), Vector2(1, 1));
    EXPECT_TRUE(material.HasProperty("_Cutoff"));
    // The shader doesn't declare this name, so the material has it only once a value is set.
    EXPECT_FALSE(material.HasProperty("_HitTestColor"));
    material.SetColor("_HitTestColor", Color::Black());
    EXPECT_TRUE(material.HasProperty("_HitTestColor"));
    EXPECT_EQ(material.GetRenderQueue(), RenderQueue::AlphaTest);

    material.SetMainTextureOffset({0.25f, 0.5f});
    material.SetInt("_Stencil", 3);
    EXPECT_FLOAT_EQ(material.GetFloat("_Stencil"), 3.0f);  // ints and floats share one number
    // Setting the offset alone must leave the scale at its default of one, not zero.
    EXPECT_EQ(material.GetMainTextureScale(), Vector2(1, 1));

    Material copy(material);
    copy.SetMainColor({1, 0, 0, 1});
    copy.SetRenderQueue(3100);
    // The copy has its own values: changing its colour leaves the source white, while the offset
    // set before copying carries over.
    EXPECT_EQ(material.GetMainColor(), Color::White());
    EXPECT_EQ(copy.GetMainTextureOffset(), Vector2(0.25f, 0.5f));
    EXPECT_EQ(copy.GetRenderQueue(), 3100);
    // -1 removes the override, so the queue comes from the shader again.
    copy.SetRenderQueue(-1);
    EXPECT_EQ(copy.GetRenderQueue(), RenderQueue::AlphaTest);
    EXPECT_THROW(Material(nullptr), std::invalid_argument);
    // An unknown name gives null rather than throwing; passing that on to Material is what throws.
    EXPECT_EQ(Shader::Find("No/Such shader"), nullptr);
}

TEST(MaterialTest, KeywordsAreLocalToAMaterialOrGlobal) {
    // Both materials use the same shader, so a keyword stored on the shader would show up in b.
    Material a(Shader::Find(BuiltinShaders::UnlitColor)), b(Shader::Find(BuiltinShaders::UnlitColor));
    a.EnableKeyword("APP_EDITOR_ON");
    EXPECT_TRUE(a.IsKeywordEnabled("APP_EDITOR_ON"));
    EXPECT_FALSE(b.IsKeywordEnabled("APP_EDITOR_ON"));
    a.DisableKeyword("APP_EDITOR_ON");
    EXPECT_FALSE(a.IsKeywordEnabled("APP_EDITOR_ON"));
    Shader::EnableKeyword("APP_EDITOR_ON");
    EXPECT_TRUE(Shader::IsKeywordEnabled("APP_EDITOR_ON"));
    // Global keywords are static state, so turning this one off also keeps it from reaching later
    // tests in the process.
    Shader::DisableKeyword("APP_EDITOR_ON");
    EXPECT_FALSE(Shader::IsKeywordEnabled("APP_EDITOR_ON"));
}

}  // namespace
}  // namespace korvan::render::tests
