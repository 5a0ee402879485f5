/*
 * Runs blur, bloom and a plain material effect on small images in memory and reads the pixels
 * back. Most tests call an effect's OnRenderImage by hand on a disabled camera, while one lets a
 * camera render and apply the effect itself. The last test leaves pixels aside and checks that
 * navigation switches the blur on and off.
 */
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <vector>

#include "app/ui/ImageEffects.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/testing/TestRuntime.h"

namespace korvan::app {
namespace {

using Sizes = std::vector<std::array<int, 2>>;

// The float format is the default because the bloom test needs values above 1 and tolerances of
// 1e-4. Tests that look only at sizes pass ARGB32.
std::shared_ptr<render::RenderTexture> Image(int width, int height, Color color,
                                             render::RenderTextureFormat format = render::RenderTextureFormat::ARGBFloat) {
    auto image = std::make_shared<render::RenderTexture>(width, height, 0, format);
    image->Clear(true, false, color);
    return image;
}

// An effect on a camera object that is not rendering, so OnRenderImage is called by hand.
template <class Effect, class... Args>
engine::Ref<Effect> AddEffect(Args&&... args) {
    auto object = engine::GameObject::Create("effect camera");
    object->AddComponent<render::Camera>()->SetEnabled(false);
    return object->AddComponent<Effect>(std::forward<Args>(args)...);
}

// Alpha is not compared.
void ExpectColor(const Color& actual, const Color& expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << what;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << what;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << what;
}

// Each level is half the one before, rounded down, so 135 x 585 / 2 steps such as 585 to 292 lose
// the odd pixel. Halving stops at the iteration count or once a side is below 4: 6 x 6 gives 3 x 3
// and no more, even with 16 iterations. Blur and bloom must build the same levels.
TEST(ImageEffectsTests, LevelsHalveWhileBothSidesAreAtLeastFour) {
    struct Case {
        int width, height, iterations;
        Sizes levels;
    } cases[] = {
        {1080, 2340, 4, {{540, 1170}, {270, 585}, {135, 292}, {67, 146}}},
        {1080, 2340, 1, {{540, 1170}}},
        {6, 6, 16, {{3, 3}}},
        {16, 9, 16, {{8, 4}, {4, 2}}},  // 4 x 2 is made from 8 x 4; nothing below 4 is halved
    };
    testing::TestRuntime runtime;
    for (const auto& c : cases) {
        auto source = Image(c.width, c.height, {0.2f, 0.4f, 0.6f, 1}, render::RenderTextureFormat::ARGB32);
        auto destination = Image(c.width, c.height, Color::Black(), render::RenderTextureFormat::ARGB32);
        auto blur = AddEffect<BlurImageEffect>(ImageEffectShader::Blur(), c.iterations);
        blur->OnRenderImage(*source, *destination);
        EXPECT_EQ(blur->LastLevelSizes(), c.levels) << c.width << " x " << c.height << ", " << c.iterations;
        auto bloom = AddEffect<BloomImageEffect>(ImageEffectShader::Bloom(), c.iterations);
        bloom->OnRenderImage(*source, *destination);
        EXPECT_EQ(bloom->LastLevelSizes(), c.levels) << c.width << " x " << c.height << ", " << c.iterations;
    }
}

TEST(ImageEffectsTests, BlurKeepsAFlatImageAndBloomAddsOnlyWhatPassesTheThreshold) {
    testing::TestRuntime runtime;
    const Color grey{0.3f, 0.5f, 0.7f, 1};
    auto flat = Image(32, 32, grey);
    auto out = Image(32, 32, Color::Black());
    auto blur = AddEffect<BlurImageEffect>(ImageEffectShader::Blur(), 3);
    blur->OnRenderImage(*flat, *out);
    // At the corner the blur reaches past the edge of the image. If those samples counted as
    // black, the corner would come out darker than the middle.
    ExpectColor(out->GetPixel(0, 0), grey, 1e-4f, "blurred corner");
    ExpectColor(out->GetPixel(17, 9), grey, 1e-4f, "blurred middle");

    // The brightest channel is 0.7, under the threshold of 1, so bloom has nothing to add.
    auto bloom = AddEffect<BloomImageEffect>(ImageEffectShader::Bloom(), 3, 1.0f);
    bloom->OnRenderImage(*flat, *out);
    ExpectColor(out->GetPixel(17, 9), grey, 1e-4f, "nothing above the threshold: the image as it was");

    // A bright spot glows onto its surroundings; the far corner stays as it was.
    auto spot = Image(64, 64, grey);
    // The spot covers pixels 30 to 33 both ways in the middle of the image. With two iterations
    // its glow reaches the pixel at x = 27, three to the left, but not the corner.
    auto glow = Image(64, 64, Color::Black());
    for (int y = 30; y < 34; ++y)
        for (int x = 30; x < 34; ++x) spot->ColorBuffer()[static_cast<size_t>(y) * 64 + x] = {4, 4, 4, 1};
    auto spotBloom = AddEffect<BloomImageEffect>(ImageEffectShader::Bloom(), 2, 1.0f);
    spotBloom->OnRenderImage(*spot, *glow);
    EXPECT_GT(glow->GetPixel(31, 31).r, 4.0f) << "the spot itself gains";
    EXPECT_GT(glow->GetPixel(27, 31).r, grey.r + 0.05f) << "a neighbour gains";
    ExpectColor(glow->GetPixel(0, 0), grey, 1e-4f, "far corner");

    // The spot's value of 4 is now under the threshold, so the neighbour that gained before must
    // be plain grey again.
    spotBloom->SetThreshold(5);
    spotBloom->OnRenderImage(*spot, *glow);
    ExpectColor(glow->GetPixel(27, 31), grey, 1e-4f, "a spot below a raised threshold adds nothing");
}

TEST(ImageEffectsTests, IterationsAndPassesOutsideTheShaderAreRefused) {
    testing::TestRuntime runtime;
    // Iterations run from 1 to 16, and the limit holds in the constructor as well as in the
    // setter.
    EXPECT_THROW(AddEffect<BlurImageEffect>(ImageEffectShader::Blur(), 17), std::out_of_range);
    auto blur = AddEffect<BlurImageEffect>();
    EXPECT_THROW(blur->SetIterations(17), std::out_of_range);
    EXPECT_THROW(blur->SetIterations(0), std::out_of_range);
    EXPECT_NO_THROW(blur->SetIterations(16));
    auto a = Image(4, 4, Color::Black()), b = Image(4, 4, Color::Black());
    ImageEffectMaterial material(ImageEffectShader::Blur());
    // Passes count from 0, so index 2 asks for a third pass, which the blur shader does not have.
    EXPECT_THROW(Blit(*a, *b, material, 2), std::out_of_range);
}

TEST(ImageEffectsTests, EffectOnACameraFillsItsTargetAfterItRenders) {
    testing::TestRuntime runtime;
    auto camera = engine::GameObject::Create("camera")->AddComponent<render::Camera>();
    // The camera is disabled so that it draws only when the test calls Render.
    camera->SetEnabled(false);
    camera->SetTargetTexture(std::make_shared<render::RenderTexture>(8, 8, 24));
    camera->SetClearFlags(render::CameraClearFlags::SolidColor);
    camera->SetBackgroundColor({0.5f, 0.25f, 1, 1});

    // An inverting material of one pass.
    auto invert = std::make_shared<ImageEffectShader>();
    invert->name = "invert";
    invert->passes.push_back([](const render::RenderTexture& source, render::RenderTexture& destination,
                                const ImageEffectMaterial&) {
        for (int y = 0; y < destination.Height(); ++y)
            for (int x = 0; x < destination.Width(); ++x) {
                // Reads the source at the destination's coordinates, which works because both
                // images have the same size here.
                const Color c = source.GetPixel(x, y);
                destination.ColorBuffer()[static_cast<size_t>(y) * destination.Width() + x] = {1 - c.r, 1 - c.g, 1 - c.b, 1};
            }
    });
    auto effect = camera->GetGameObject().AddComponent<SimpleImageEffect>();
    camera->Render();
    ExpectColor(camera->TargetTexture()->GetPixel(3, 3), {0.5f, 0.25f, 1, 1}, 1e-2f, "no material: untouched");

    effect->SetMaterial(std::make_shared<ImageEffectMaterial>(invert));
    camera->Render();
    // Green goes from 0.25 to 0.75 and blue from 1 to 0. Red is 0.5 either way, so the other two
    // channels prove the inversion.
    ExpectColor(camera->TargetTexture()->GetPixel(3, 3), {0.5f, 0.75f, 0, 1}, 1e-2f, "inverted");

    // Render clears to the background colour first, so nothing is left of the inverted image and
    // the plain colour shows again.
    effect->SetEnabled(false);
    camera->Render();
    ExpectColor(camera->TargetTexture()->GetPixel(3, 3), {0.5f, 0.25f, 1, 1}, 1e-2f, "a disabled effect does nothing");
}

// The top page alone decides: Heatmaps turns the blur off, but Detail above it turns it on again.
// Some pages opened over the viewer, such as BackgroundsMenu, keep it off, while ViewerMenu does
// not. An empty stack counts as blurred.
TEST(ImageEffectsTests, BlurFollowsTheTopPage) {
    using P = AppPages;
    struct Case {
        std::vector<P> stack;
        bool blur;
    } cases[] = {
        {{}, true},
        {{P::Detail}, true},
        {{P::Viewer}, false},
        {{P::Viewer, P::ViewerMenu}, true},
        {{P::Viewer, P::BackgroundsMenu}, false},
        {{P::Viewer, P::NetworkTextChat}, false},
        {{P::Viewer, P::SpacesNotesPositionNew}, false},
        {{P::Editor}, false},
        {{P::Heatmaps}, false},
        {{P::Heatmaps, P::Detail}, true},
    };
    testing::TestRuntime runtime;
    auto navigation = std::make_shared<AppNavigation>();
    auto object = engine::GameObject::Create("camera");
    object->AddComponent<render::Camera>()->SetEnabled(false);
    auto blur = object->AddComponent<BlurImageEffect>();
    object->AddComponent<ImageEffectsController>(blur.Get(), navigation);
    runtime.Tick();
    for (const auto& c : cases) {
        // The stack is emptied so that no page of the previous case stays below. The blur must
        // follow each change at once, as no tick comes before the check.
        navigation->ClearStack();
        for (P kind : c.stack) navigation->AddToStack(std::make_shared<AppNavigationPage>(kind));
        EXPECT_EQ(blur->Enabled(), c.blur) << c.stack.size() << " pages, top "
                                           << (c.stack.empty() ? -1 : static_cast<int>(c.stack.back()));
    }
}

}  // namespace
}  // namespace korvan::app
