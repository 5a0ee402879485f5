/*
 * Renders small scenes through a Camera into an off-screen target, then compares pixels or the
 * statistics of the last render with values that can be worked out by hand. A test first creates a
 * TestRuntime, then a camera and shapes from the shared helpers; the camera is disabled, so a
 * picture appears when the test calls Render. Statistics describe the latest render, so they are
 * read before the next one. Pixel row 0 is the bottom of the view. The last test renders nothing
 * and checks how renderers, graphics and materials are counted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "platform/render/Camera.h"
#include "platform/render/RenderCounts.h"
#include "platform/render/RenderGraphic.h"
#include "platform/render/Texture.h"
#include "platform/render/tests/Support.h"
#include "platform/testing/TestRuntime.h"

namespace korvan::render::tests {
namespace {

using korvan::testing::TestRuntime;

// Channels are 0 or 1, so they turn into exact bytes 0 and 255 and tests can compare whole pixels
// for equality.
const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};

// Compares after rounding to bytes, so a blended value such as 0.5 has to be given as 128. The
// camera must have a target texture, because the pointer is dereferenced without a check.
int CountPixels(const Camera& camera, Color32 color) {
    const auto& target = *camera.TargetTexture();
    int count = 0;
    for (int y = 0; y < target.Height(); ++y)
        for (int x = 0; x < target.Width(); ++x)
            if (ToColor32(target.GetPixel(x, y)) == color) ++count;
    return count;
}

// The camera of a ray test: one pixel, orthographic, 0.001 high, from the origin along +z.
engine::Ref<Camera> AddRayCamera(float farClip) {
    auto camera = AddCamera(1, 1);
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(0.001f);
    // With the near plane at 0, depth runs from the camera itself, so a surface at 4.5 with a far
    // clip of 10 has a share of exactly 0.45.
    camera->SetNearClipPlane(0.0f);
    camera->SetFarClipPlane(farClip);
    // The replacement stands in for the shader of whatever the ray meets, so the materials given
    // to the shapes do not decide the colour; the "_HitTestColor" property does.
    camera->SetReplacementShader(Shader::Find(BuiltinShaders::HitTestColor), "RenderType");
    return camera;
}

// Creating the boxes in both orders shows that depth, not creation order, decides. The near face
// reaches 0.5 / 4.5 = 0.11 from the axis per unit of depth, the far one 1.5 / 6.5 = 0.23, so the
// blue box stays visible as a ring around the red one.
TEST(RasterTest, TheNearerOfTwoBoxesWinsWhateverTheDrawOrder) {
    for (bool nearFirst : {true, false}) {
        SCOPED_TRACE(nearFirst ? "near box made first" : "far box made first");
        TestRuntime runtime;
        auto camera = AddCamera(32, 32);
        if (nearFirst) AddShape(BoxMesh(), MakeMaterial(BuiltinShaders::UnlitColor, kRed), {0, 0, 5});
        AddShape(BoxMesh(), MakeMaterial(BuiltinShaders::UnlitColor, kBlue), {0, 0, 8}, Vector3(3.0f));
        if (!nearFirst) AddShape(BoxMesh(), MakeMaterial(BuiltinShaders::UnlitColor, kRed), {0, 0, 5});
        camera->Render();
        EXPECT_EQ(PixelOf(*camera, 16, 16), ToColor32(kRed));
        EXPECT_EQ(PixelOf(*camera, 16, 20), ToColor32(kBlue));  // the big box shows around the small one
        EXPECT_EQ(PixelOf(*camera, 0, 0), Color32(0, 0, 0, 255));
    }
}

TEST(RasterTest, HitTestPassWritesItsColourAndTheShareOfTheFarClipAsAlpha) {
    TestRuntime runtime;
    auto camera = AddRayCamera(10.0f);
    auto front = AddShape(BoxMesh(), MakeMaterial(BuiltinShaders::UnlitColor), {0, 0, 5});  // face at 4.5
    auto back = AddShape(BoxMesh(), MakeMaterial(BuiltinShaders::UnlitColor), {0, 0, 8});
    // Each renderer gets its own colour through a property block. The alpha of 255 set here does
    // not survive, since the pass writes depth there instead.
    for (auto [renderer, color] : {std::pair{front, Color32(16, 32, 0, 255)}, std::pair{back, Color32(0, 0, 48, 255)}}) {
        MaterialPropertyBlock block;
        block.SetColor("_HitTestColor", ToColor(color));
        renderer->SetPropertyBlock(block);
    }
    camera->Render();

    Texture2D readback(1, 1);
    // ReadPixels without a source reads from the active render texture, so the target is made
    // active first. Active is shared state, hence the reset to null afterwards.
    RenderTexture::SetActive(camera->TargetTexture());
    readback.ReadPixels(Rect{0, 0, 1, 1}, 0, 0);
    RenderTexture::SetActive(nullptr);
    const Color32 pixel = readback.GetPixels32()[0];
    EXPECT_EQ(pixel.r, 16);
    EXPECT_EQ(pixel.g, 32);
    // Blue is 48 in the back box's colour, so a 0 here shows that nothing of it reached the pixel.
    EXPECT_EQ(pixel.b, 0);
    // 4.5 / 10 * 255 = 114.75, so either 114 or 115 passes.
    EXPECT_NEAR(pixel.a, 4.5 / 10.0 * 255.0, 1.0);
    // Both boxes lie on the ray and count as drawn, although one hides the other.
    EXPECT_EQ(camera->LastRenderStats().renderersDrawn, 2);
}

TEST(RasterTest, AOnePixelRayRenderDrawsOnlyWhatLiesOnTheRay) {
    TestRuntime runtime;
    auto camera = AddRayCamera(100.0f);
    // Centres run over the odd numbers from -9 to 9 on both axes. The boxes nearest the axis span
    // -1.5 to -0.5 and 0.5 to 1.5, so the ray passes through the gap between them.
    for (int i = 0; i < 100; ++i)
        AddShape(BoxMesh(), MakeMaterial(BuiltinShaders::UnlitColor), {static_cast<float>(i % 10) * 2.0f - 9.0f,
                                                                         static_cast<float>(i / 10) * 2.0f - 9.0f, 20});
    AddShape(BoxMesh(), MakeMaterial(BuiltinShaders::UnlitColor), {0, 0, 30});
    camera->Render();
    // The 100 boxes beside the ray are considered but culled before drawing. The one that is hit
    // yields a single fragment, because its rear face, turned away from the camera, adds none.
    EXPECT_EQ(camera->LastRenderStats().renderersConsidered, 101);
    EXPECT_EQ(camera->LastRenderStats().renderersDrawn, 1);
    EXPECT_EQ(camera->LastRenderStats().fragments, 1);
}

TEST(RasterTest, AQuarterScreenQuadCoversAQuarterOfThePixelsEachOnce) {
    TestRuntime runtime;
    auto camera = AddCamera(64, 48);
    camera->SetOrthographic(true);
    // The quad spans x from -4/3 to 0 and y from -1 to 0, exactly the lower left quarter, which is
    // columns 0 to 31 and rows 0 to 23.
    camera->SetOrthographicSize(1.0f);  // the view is 8/3 wide and 2 high
    // Half blended over opaque black: a pixel drawn by both triangles would come out brighter.
    AddShape(QuadMesh(), MakeMaterial(BuiltinShaders::UnlitTransparent, {1, 1, 1, 0.5f}), {-2.0f / 3.0f, -0.5f, 5},
             {4.0f / 3.0f, 1.0f, 1.0f});
    camera->Render();
    // White at alpha 0.5 over black gives 0.5, or 128. Alpha blends by the same factors: 0.5 * 0.5
    // + 1 * 0.5 = 0.75, or 191. A second layer would raise the colour to 0.75.
    EXPECT_EQ(CountPixels(*camera, Color32(128, 128, 128, 191)), 64 * 48 / 4);
    EXPECT_EQ(PixelOf(*camera, 31, 23), Color32(128, 128, 128, 191));
    // This pixel touches the quad's upper right corner from outside, so an edge that is one pixel
    // too generous fails here.
    EXPECT_EQ(PixelOf(*camera, 32, 24), Color32(0, 0, 0, 255));
}

TEST(RasterTest, ALargeTargetDrawnInBandsGetsEveryPixelOnce) {
    TestRuntime runtime;
    auto camera = AddCamera(800, 600);  // drawn in several bands of rows
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(1.0f);  // the view is 8/3 wide and 2 high
    // A half-blended quad over the whole view: a row or a pixel of its diagonal drawn twice would
    // come out brighter, one left out black; an opaque box in front covers the centre once.
    AddShape(QuadMesh(), MakeMaterial(BuiltinShaders::UnlitTransparent, {1, 1, 1, 0.5f}), {0, 0, 5}, {3, 2.2f, 1});
    AddShape(BoxMesh(), MakeMaterial(BuiltinShaders::UnlitColor, kRed), {0, 0, 3}, {1, 1, 1});
    camera->Render();
    const int box = CountPixels(*camera, Color32(255, 0, 0, 255));
    // 600 rows for 2 units make 300 pixels a unit, so the unit box covers 300 x 300 = 90000
    // pixels.
    EXPECT_EQ(300 * 300, box);
    EXPECT_EQ(800 * 600 - box, CountPixels(*camera, Color32(128, 128, 128, 191)));
    // The box was added last but is opaque, so it is drawn before the blended quad, and the quad's
    // fragments behind it fail the depth test. That leaves 90000 + 390000 = 480000 fragments, one
    // for each pixel.
    EXPECT_EQ(800 * 600, camera->LastRenderStats().fragments);
}

TEST(RasterTest, SmallObjectsAcrossTheBandsOfALargeTargetAreDrawnWhole) {
    TestRuntime runtime;
    auto camera = AddCamera(640, 400);  // drawn in bands of rows
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(200.0f);  // a unit a pixel
    // Squares of 3 x 3 pixels at every row offset from the bottom to the top, so that the bands'
    // edges cut through many of them; a band that left one out would lose some of its rows.
    int squares = 0;
    // Rows 0, 4, ... 396 give 100 squares. They are 3 rows high and 4 apart, so no two overlap,
    // and the largest x of 619 keeps them inside the 640 columns.
    for (int row = 0; row + 3 <= 400; row += 4, ++squares) {
        const float x = static_cast<float>((row * 7) % 600) + 20.0f;
        // Adding 1.5 moves from a square's lower left pixel corner to its centre; subtracting 320
        // and 200 moves the origin from the target's corner to its middle. The edges then fall
        // exactly on pixel borders.
        AddShape(QuadMesh(), MakeMaterial(BuiltinShaders::UnlitColor, kRed),
                 {x + 1.5f - 320.0f, static_cast<float>(row) + 1.5f - 200.0f, 5}, {3, 3, 1});
    }
    camera->Render();
    EXPECT_EQ(CountPixels(*camera, ToColor32(kRed)), 9 * squares);
    // The pixel count alone would miss a square drawn twice in the same opaque colour; the
    // fragment count of 900 would not.
    EXPECT_EQ(camera->LastRenderStats().fragments, 9 * squares);
}

TEST(RasterTest, TransparentSurfacesBlendBackToFront) {
    TestRuntime runtime;
    auto camera = AddCamera(8, 8);
    camera->SetOrthographic(true);
    // The nearer quad is made first on purpose: blending in creation order would give red 0.25 and
    // blue 0.5, the reverse of what is expected.
    AddShape(QuadMesh(), MakeMaterial(BuiltinShaders::UnlitTransparent, {1, 0, 0, 0.5f}), {0, 0, 2}, Vector3(20.0f));
    AddShape(QuadMesh(), MakeMaterial(BuiltinShaders::UnlitTransparent, {0, 0, 1, 0.5f}), {0, 0, 6}, Vector3(20.0f));
    camera->Render();
    // Blue first (further), then red over it: red 0.5, blue 0.25.
    const Color32 pixel = PixelOf(*camera, 4, 4);
    EXPECT_EQ(pixel.r, 128);
    EXPECT_NEAR(pixel.b, 64, 1);
}

TEST(RasterTest, AlphaClipDropsFragmentsBelowTheCutoff) {
    // A texture transparent on its left half and opaque on its right half.
    auto texture = std::make_shared<Texture2D>(2, 1);
    texture->SetPixels32(std::vector<Color32>{{255, 255, 255, 0}, {255, 255, 255, 255}});
    // Point sampling returns one texel unmixed, so the alpha tested is exactly 0 or 1.
    texture->SetFilterMode(FilterMode::Point);
    struct Case {
        const char* name;
        std::string_view shader;
        std::map<std::string, float> floats;
        std::map<std::string, int> ints;
        int expectedPixels;
    };
    // A fragment is dropped when its alpha is below the cutoff, so with cutoff 0 even alpha 0
    // stays and all 64 pixels are drawn. The hit test shader applies the cutoff only if the
    // colorizer's flag is set as well; without it, 0.5 has no effect.
    const Case cases[] = {
        {"cutout shader", BuiltinShaders::UnlitCutout, {{"_Cutoff", 0.5f}}, {}, 32},
        {"cutout shader, cutoff 0", BuiltinShaders::UnlitCutout, {{"_Cutoff", 0.0f}}, {}, 64},
        {"hit test, clip set by the colorizer", BuiltinShaders::HitTestColor, {{"_Cutoff", 0.5f}},
         {{"_AlphaCutOffSetByHitTestColorizer", 1}}, 32},
        {"hit test, clipping off", BuiltinShaders::HitTestColor, {{"_Cutoff", -1.0f}},
         {{"_AlphaCutOffSetByHitTestColorizer", 1}}, 64},
        {"hit test, colorizer flag absent", BuiltinShaders::HitTestColor, {{"_Cutoff", 0.5f}}, {}, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestRuntime runtime;
        auto camera = AddCamera(8, 8);
        camera->SetOrthographic(true);
        // Half the view height is 0.5, so the unit quad fills the 8 x 8 target exactly: 64
        // fragments unclipped, 32 with the transparent half dropped.
        camera->SetOrthographicSize(0.5f);
        auto material = MakeMaterial(BuiltinShaders::UnlitCutout);
        material->SetMainTexture(texture);
        auto renderer = AddShape(QuadMesh(), material, {0, 0, 1});
        MaterialPropertyBlock block;
        block.SetColor("_HitTestColor", kRed);
        for (const auto& [name, value] : c.floats) block.SetFloat(name, value);
        for (const auto& [name, value] : c.ints) block.SetInt(name, value);
        renderer->SetPropertyBlock(block);
        // The material keeps its cutout shader in the hit test cases too; the replacement takes
        // the texture from that material and the cutoff from the block.
        if (c.shader == BuiltinShaders::HitTestColor)
            camera->SetReplacementShader(Shader::Find(BuiltinShaders::HitTestColor), "RenderType");
        camera->Render();
        EXPECT_EQ(camera->LastRenderStats().fragments, c.expectedPixels);
    }
}

// Precedence runs from the material, through the block for the whole renderer, to the block for
// one material slot. Each step adds the stronger source while the weaker ones stay set, so the
// pixel shows which one wins.
TEST(RasterTest, PropertyBlocksOverrideMaterialsSlotBlocksOverrideRendererBlocks) {
    TestRuntime runtime;
    auto camera = AddCamera(4, 4);
    camera->SetOrthographic(true);
    auto shared = MakeMaterial(BuiltinShaders::UnlitColor, kRed);
    auto renderer = AddShape(QuadMesh(), shared, {0, 0, 1}, Vector3(20.0f));
    auto neighbour = AddShape(QuadMesh(), shared, {0, 0, 2}, Vector3(20.0f));
    neighbour->SetEnabled(false);

    camera->Render();
    EXPECT_EQ(PixelOf(*camera, 2, 2), ToColor32(kRed));

    MaterialPropertyBlock block;
    block.SetColor("_Color", kBlue);
    renderer->SetPropertyBlock(block);
    camera->Render();
    EXPECT_EQ(PixelOf(*camera, 2, 2), ToColor32(kBlue));

    MaterialPropertyBlock slot;
    slot.SetColor(PropertyToID("_Color"), Color(0, 1, 0, 1));
    renderer->SetPropertyBlock(slot, 0);
    camera->Render();
    EXPECT_EQ(PixelOf(*camera, 2, 2), Color32(0, 255, 0, 255));
    EXPECT_EQ(shared->GetMainColor(), kRed);  // blocks leave the shared material alone

    // An instance belongs to the renderer alone.
    renderer->SetPropertyBlock(MaterialPropertyBlock());
    // Both blocks must be emptied first, or their "_Color" would still hide the colour of the
    // instance made next.
    renderer->SetPropertyBlock(MaterialPropertyBlock(), 0);
    // GetMaterial gives the renderer a copy of its own and puts it in place of the shared one, so
    // the neighbour and the original stay red.
    renderer->GetMaterial()->SetMainColor(Color::White());
    EXPECT_NE(renderer->SharedMaterial(), shared);
    EXPECT_EQ(neighbour->SharedMaterial(), shared);
    EXPECT_EQ(shared->GetMainColor(), kRed);
    camera->Render();
    EXPECT_EQ(PixelOf(*camera, 2, 2), Color32(255, 255, 255, 255));
}

TEST(RasterTest, TheCullingMaskLeavesOutOtherLayers) {
    TestRuntime runtime;
    auto camera = AddCamera(4, 4);
    auto renderer = AddShape(BoxMesh(), MakeMaterial(BuiltinShaders::UnlitColor, kRed), {0, 0, 3});
    renderer->GetGameObject().SetLayer(3);
    camera->SetCullingMask(~(1u << 3));
    camera->Render();
    EXPECT_EQ(PixelOf(*camera, 2, 2), Color32(0, 0, 0, 255));
    // A renderer on a masked layer is not even considered, unlike one culled for lying outside the
    // view, which still counts.
    EXPECT_EQ(camera->LastRenderStats().renderersConsidered, 0);
    camera->SetCullingMask(1u << 3);
    camera->Render();
    EXPECT_EQ(PixelOf(*camera, 2, 2), ToColor32(kRed));
}

TEST(RasterTest, ReplacementByTagLeavesOutShadersWithoutAMatchingSubShader) {
    TestRuntime runtime;
    ShaderDescription description;
    description.name = "Test/Untagged";
    description.subShaders.push_back({{{"RenderType", "Custom"}}, [](const DrawProperties&) {
                                          return std::optional<PassState>(PassState{});
                                      }});
    auto custom = Shader::Register(description);
    auto camera = AddCamera(4, 4);
    camera->SetReplacementShader(Shader::Find(BuiltinShaders::HitTestColor), "RenderType");
    AddShape(BoxMesh(), std::make_shared<Material>(custom), {0, 0, 3});
    camera->Render();
    // The replacement shader has no subshader whose "RenderType" is "Custom", so the box is
    // skipped instead of falling back to its own shader.
    EXPECT_EQ(camera->LastRenderStats().drawCalls, 0);
    camera->SetReplacementShader(Shader::Find(BuiltinShaders::HitTestColor), "");
    camera->Render();
    EXPECT_EQ(camera->LastRenderStats().drawCalls, 1);
}

TEST(RasterTest, APlaneThroughTheCameraIsClippedAtTheNearPlane) {
    TestRuntime runtime;
    auto camera = AddCamera(16, 16);
    // A floor under the camera reaching from behind it to far ahead, seen from above.
    auto floor = AddShape(QuadMesh(), MakeMaterial(BuiltinShaders::UnlitColor, kRed), {0, -1, 0}, Vector3(200.0f));
    // The quad faces -z; a quarter turn about x points its front up at the camera, which would
    // otherwise cull it. It then spans z from -100 to 100, so it has corners behind the camera
    // that cannot be projected without clipping.
    floor->GetTransform().SetEulerAngles({90, 0, 0});
    camera->Render();
    for (int x = 0; x < 16; ++x) {
        EXPECT_EQ(PixelOf(*camera, x, 0), ToColor32(kRed));
        EXPECT_EQ(PixelOf(*camera, x, 15), Color32(0, 0, 0, 255));
    }
}

TEST(RasterTest, TextureCoordinatesArePerspectiveCorrect) {
    TestRuntime runtime;
    auto camera = AddCamera(32, 32);
    camera->SetFieldOfView(90.0f);
    // A quad receding to the right: x = 0, halfway along it, projects to the centre column; an
    // affine interpolation would put the middle of the texture at a third of the way from the left.
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices({{-1, -0.5f, 1}, {-1, 0.5f, 1}, {1, 0.5f, 3}, {1, -0.5f, 3}});
    mesh->SetUV({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    auto texture = std::make_shared<Texture2D>(2, 1);
    texture->SetPixels32(std::vector<Color32>{{0, 0, 0, 255}, {255, 255, 255, 255}});
    texture->SetFilterMode(FilterMode::Point);
    auto material = MakeMaterial(BuiltinShaders::UnlitTexture);
    material->SetMainTexture(texture);
    AddShape(mesh, material, Vector3Zero);
    camera->SetBackgroundColor({0, 0, 1, 1});
    camera->Render();
    // Here the true position along the quad is 0.32, in the black texel; affine interpolation
    // would give 0.59 and sample the white one.
    EXPECT_EQ(PixelOf(*camera, 12, 16), Color32(0, 0, 0, 255));
    EXPECT_EQ(PixelOf(*camera, 15, 16), Color32(0, 0, 0, 255));
    EXPECT_EQ(PixelOf(*camera, 16, 16), Color32(255, 255, 255, 255));
}

// A unit square at z = 2 whose corners go clockwise from the lower left, the same order as the
// quad mesh. The material is a public field so that a test can swap it.
class TestGraphic final : public RenderGraphic {
public:
    std::array<Vector3, 4> WorldCorners() const override {
        return {Vector3(-1, -1, 2), Vector3(-1, 0, 2), Vector3(0, 0, 2), Vector3(0, -1, 2)};
    }
    Color GraphicColor() const override { return {0, 1, 0, 1}; }
    std::shared_ptr<Material> MaterialForRendering() const override { return material; }
    int GraphicLayer() const override { return 5; }
    std::shared_ptr<Material> material = MakeMaterial(BuiltinShaders::UIDefault);
};

TEST(RasterTest, ListedGraphicsAreDrawnAsQuadsInTheirColour) {
    TestRuntime runtime;
    auto camera = AddCamera(8, 8);
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(1.0f);
    TestGraphic graphic;
    graphic.ListForRendering();
    camera->Render();
    // The view is 2 units high over 8 pixels, so the unit square covers 4 x 4 pixels.
    EXPECT_EQ(CountPixels(*camera, Color32(0, 255, 0, 255)), 16);
    EXPECT_EQ(PixelOf(*camera, 1, 1), Color32(0, 255, 0, 255));
    camera->SetCullingMask(~(1u << 5));
    camera->Render();
    EXPECT_EQ(camera->LastRenderStats().graphicsDrawn, 0);
    graphic.UnlistFromRendering();
    // All layers are let through again, so this second zero can come only from the graphic being
    // unlisted.
    camera->SetCullingMask(~0u);
    camera->Render();
    EXPECT_EQ(camera->LastRenderStats().graphicsDrawn, 0);
}

}  // namespace
}  // namespace korvan::render::tests

namespace korvan::render::tests {
namespace {

TEST(RenderCountsTest, CountsRenderersAndGraphicsAndEachMaterialOnce) {
    korvan::testing::TestRuntime runtime;
    auto shared = MakeMaterial(BuiltinShaders::UnlitColor);
    auto other = MakeMaterial(BuiltinShaders::UnlitColor);
    auto a = AddShape(BoxMesh(), shared, Vector3Zero);
    auto b = AddShape(BoxMesh(), shared, Vector3Zero);
    b->SetSharedMaterials({shared, other, nullptr});
    auto gone = AddShape(BoxMesh(), MakeMaterial(BuiltinShaders::UnlitColor), Vector3Zero);
    engine::Object::DestroyImmediate(&gone->GetGameObject());
    TestGraphic graphic;
    graphic.material = other;
    const std::vector<engine::Ref<Renderer>> renderers{a, b, gone};
    const RenderGraphic* graphics[] = {&graphic};
    // The two live renderers and the graphic make 3; the destroyed renderer is left out along with
    // its material. The null slot is ignored, and "shared" and "other", each used twice, count
    // once, which makes 2.
    const RenderCounts counts = CountRenderersAndMaterials(renderers, graphics);
    EXPECT_EQ(counts.renderers, 3);
    EXPECT_EQ(counts.materials, 2);
}

}  // namespace
}  // namespace korvan::render::tests
