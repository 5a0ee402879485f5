/*
 * Checks the grid mesh generators, the loading dots and several small UI and camera components by
 * building real objects and reading back what the components did to them. Each test makes its own
 * stepped runtime before its first game object, and time moves on only when the test ticks it.
 * What a component does on wake, such as building a mesh or choosing a sprite, is read straight
 * after it is added; what it does per frame is read after a tick.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/ui/SmallComponents.h"
#include "app/utils/GridMeshes.h"
#include "app/utils/LoadingAnimation.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/testing/TestRuntime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace korvan::app {
namespace {

TEST(GridMeshTests, LinesOfTheGridAndTheFloorGrid) {
    testing::TestRuntime runtime;
    // With n steps on either side of the centre, each direction has 2n + 1 lines: n = 2 gives 5 +
    // 5 = 10 lines, hence 20 vertices, reaching 2 * s = 2 from the centre. The e value goes only
    // to the floor generator, where it shortens the reach from 1 to 0.9.
    struct Case { int n; float s, e; bool floor; size_t lines; float extent; } cases[] = {
        {0, 1, 0, false, 2, 0},    // two zero-length lines at the centre
        {2, 1, 0, false, 10, 2},   // 5 + 5 over a 4 x 4 square
        {1, 1, 0.1f, true, 6, 0.9f},
    };
    for (auto& c : cases) {
        auto object = engine::GameObject::Create("grid");
        auto filter = object->AddComponent<render::MeshFilter>();
        engine::Ref<GridMeshGenerator> generator =
            c.floor ? engine::Ref<GridMeshGenerator>(object->AddComponent<FloorGridLinesMeshGenerator>(filter.Get(), c.n, c.s, c.e))
                    : object->AddComponent<GridMeshGenerator>(filter.Get(), c.n, c.s);
        ASSERT_TRUE(filter->SharedMesh()) << "generated on wake";
        const auto& v = filter->SharedMesh()->Vertices();
        EXPECT_EQ(v.size(), 2 * c.lines);
        EXPECT_EQ(generator->LineIndices().size(), v.size());
        float extent = 0;
        for (auto& p : v) {
            EXPECT_EQ(p.y, 0);
            extent = std::max({extent, std::abs(p.x), std::abs(p.z)});
        }
        EXPECT_NEAR(extent, c.extent, 1e-5);
    }
    // The floor grid's lines along z at x = -0.9, 0, 0.9, from z = -0.9 to 0.9.
    auto v = GridMeshGenerator::Lines(1, 1, 0.1f, true);
    std::set<float> xs;
    // Four vertices per step: one line along z, then its partner along x. The 6 lines have 12
    // vertices, so the loop runs three times, once for each expected x.
    for (size_t i = 0; i < v.size(); i += 4) {
        xs.insert(std::round(v[i].x * 10) / 10);
        EXPECT_NEAR(v[i].z, 0.9f, 1e-6);
        EXPECT_NEAR(v[i + 1].z, -0.9f, 1e-6);
        EXPECT_NEAR(v[i + 2].z, v[i].x, 1e-6);  // the lines along x mirror them
    }
    EXPECT_EQ(xs, (std::set<float>{-0.9f, 0.0f, 0.9f}));
}

TEST(LoadingAnimationTests, DotsLightInTurn) {
    LoadingAnimationSettings defaults;
    // The time passed in is a dot's own clock, 0.5 s behind for dot 2 and 1 s behind for dot 3. At
    // t = 0.3 they stand at -0.2 and -0.7, and a dot whose clock is still below zero has alpha 0.
    for (float t = 0; t < 1; t += 0.05f) {
        EXPECT_EQ(LoadingAnimation::AlphaAt(defaults, t - 1.0f), 0) << "dot 3 stays at the minimum";
        if (t < 0.5f) {
            EXPECT_EQ(LoadingAnimation::AlphaAt(defaults, t - 0.5f), 0) << "dot 2, first half";
        }
    }
    LoadingAnimationSettings s;
    s.Duration = 1.5f;
    s.TimeBetweenDots = 0.25f;
    testing::TestRuntime runtime;
    runtime.SetFrameSeconds(0.05);
    auto canvas = ui::MakeUiObject("canvas");
    canvas->AddComponent<ui::Canvas>();
    ui::Image* dots[3];
    for (auto*& dot : dots) dot = ui::MakeUiObject("dot", &ui::RectOf(*canvas))->AddComponent<ui::Image>().Get();
    canvas->AddComponent<LoadingAnimation>(std::make_shared<LoadingAnimationSettings>(s), dots[0], dots[1], dots[2]);
    float brightest[3] = {0, 0, 0};
    int litFirst[3] = {-1, -1, -1};
    for (int frame = 0; frame < 30; ++frame) {
        runtime.Tick();
        for (int i = 0; i < 3; ++i) {
            brightest[i] = std::max(brightest[i], dots[i]->GetColor().a);
            if (litFirst[i] < 0 && dots[i]->GetColor().a > 0.5f) litFirst[i] = frame;
        }
    }
    // An alpha above 0.9 has also passed 0.5, so this check rules out a litFirst still at -1,
    // which would make the order checks below meaningless.
    for (int i = 0; i < 3; ++i) EXPECT_GT(brightest[i], 0.9f) << i;
    EXPECT_LT(litFirst[0], litFirst[1]);
    EXPECT_LT(litFirst[1], litFirst[2]);
}

// The parent is active while at least one child is. The second half matters most: the parent is
// itself inactive when b turns on, and the component must still bring it back.
TEST(SmallComponentsTests, EnableDisableByChildrenFollowsItsChildren) {
    testing::TestRuntime runtime;
    auto parent = engine::GameObject::Create("parent");
    auto a = engine::GameObject::Create("a", &parent->GetTransform());
    auto b = engine::GameObject::Create("b", &parent->GetTransform());
    b->SetActive(false);
    parent->AddComponent<EnableDisableByChildren>();
    runtime.Tick();
    a->SetActive(false);
    runtime.Tick();
    EXPECT_FALSE(parent->ActiveSelf());
    b->SetActive(true);
    runtime.Tick();
    EXPECT_TRUE(parent->ActiveSelf());
}

TEST(SmallComponentsTests, CopySizeSpriteToggleCameraLayersAndCutOut) {
    testing::TestRuntime runtime;
    auto canvasObject = ui::MakeUiObject("canvas");
    canvasObject->AddComponent<ui::Canvas>()->SetScaleFactor(2);
    auto source = ui::MakeUiObject("source", &ui::RectOf(*canvasObject));
    ui::RectOf(*source).SetSizeDelta({100, 50});
    auto copy = ui::MakeUiObject("copy", &ui::RectOf(*canvasObject));
    ui::RectOf(*copy).SetAnchoredPosition({10, 20});
    copy->AddComponent<UICopySize>(&ui::RectOf(*source), UICopySize::Padding{4, 6, 8, 2});
    runtime.Tick(2);
    // World corners are screen pixels: 200 x 100 plus padding, back in canvas units.
    EXPECT_EQ(ui::RectOf(*copy).SizeDelta(), Vector2((200 + 10) / 2.0f, (100 + 10) / 2.0f));
    // The shift is half the difference of opposite pads, (6 - 4) / 2 = 1 and (8 - 2) / 2 = 3
    // pixels, divided by the canvas scale of 2. Two ticks have passed, yet the shift counts once:
    // applied again to 5.5, x would become 3.25.
    EXPECT_EQ(ui::RectOf(*copy).AnchoredPosition(), Vector2((10 + 1) / 2.0f, (20 + 3) / 2.0f));

    auto on = std::make_shared<ui::Sprite>(), off = std::make_shared<ui::Sprite>();
    auto toggleObject = ui::MakeUiObject("toggle", &ui::RectOf(*canvasObject));
    auto image = toggleObject->AddComponent<ui::Image>();
    auto toggle = toggleObject->AddComponent<ui::Toggle>();
    toggleObject->AddComponent<SpriteToggle>(image.Get(), on, off);
    EXPECT_EQ(image->GetSprite(), off);
    toggle->SetIsOn(true);
    EXPECT_EQ(image->GetSprite(), on);

    auto camera = engine::GameObject::Create("camera")->AddComponent<render::Camera>();
    camera->SetCullingMask(0xFFu);
    camera->GetGameObject().AddComponent<CameraRemoveLayers>(camera.Get(), (1u << 3) | (1u << 9));
    runtime.Tick();
    // Bit 3 is cleared, 0xFF to 0xF7. Bit 9 was never set and must stay clear, so toggling or
    // subtracting the layers would fail here.
    EXPECT_EQ(camera->CullingMask(), 0xF7u);

    auto cut = ui::MakeUiObject("cut", &ui::RectOf(*canvasObject));
    auto dimmer = cut->AddComponent<ui::Image>();
    cut->AddComponent<UICutOutMask>();
    EXPECT_EQ(dimmer->MaterialStencilCompare(), render::StencilCompare::NotEqual);
}

}  // namespace
}  // namespace korvan::app
