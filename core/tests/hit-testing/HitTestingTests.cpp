#include <algorithm>
#include <memory>
#include <set>
#include <stdexcept>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "core/hit-testing/HitTestColors.h"
#include "core/hit-testing/HitTestResult.h"
#include "core/hit-testing/HitTestablesColorizer.h"
#include "core/hit-testing/RenderBasedHitTester.h"
#include "core/player/PlayerCamera.h"
#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"
#include "platform/render/tests/Support.h"
#include "platform/testing/TestRuntime.h"

namespace korvan {
namespace {

using render::tests::AddShape;
using render::tests::BoxMesh;
using render::tests::MakeMaterial;
using render::tests::QuadMesh;

class Target final : public IHitTestable {
public:
    Guid Uuid() const override { return uuid; }
    Guid uuid = Guid::NewGuid();
};

TEST(HitTestColors, RunThroughTheChannelsAndNeverStartWithBlack) {
    HitTestColorFactory factory;
    std::vector<Color32> made;
    for (int i = 0; i < 256; ++i) made.push_back(factory.Create());
    EXPECT_EQ(Color32(16, 0, 0, 255), made[0]);
    EXPECT_EQ(Color32(240, 0, 0, 255), made[14]);
    EXPECT_EQ(Color32(0, 16, 0, 255), made[15]);
    EXPECT_EQ(Color32(0, 0, 16, 255), made[255]);
    for (int i = 256; i < HitTestColorFactory::kDistinctColors; ++i) made.push_back(factory.Create());
    std::set<std::tuple<int, int, int>> distinct;
    for (const auto& c : made) distinct.insert({c.r, c.g, c.b});
    EXPECT_EQ(4095u, distinct.size());
    EXPECT_FALSE(distinct.count({0, 0, 0}));
}

TEST(HitTestColors, RoundToTheNearestStepWithHalvesUp) {
    const std::vector<std::pair<Color32, Color32>> cases = {
        {{17, 31, 0, 255}, {16, 32, 0, 0}},
        {{8, 7, 24, 128}, {16, 0, 32, 128}},
        {{248, 255, 240, 0}, {0, 0, 240, 0}},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(out, RoundHitTestColor(in));
    HitTestSpotModelColorMap map;
    auto target = std::make_shared<Target>();
    map.SetHitTestId(Color32(16, 32, 0, 255), target);
    std::shared_ptr<IHitTestable> found;
    EXPECT_TRUE(map.GetHitTestId(Color32(17, 31, 0, 255), found));
    EXPECT_EQ(target, found);
    std::shared_ptr<ISpotModel> spot;
    EXPECT_FALSE(map.GetHitTestId(Color32(16, 32, 0, 255), spot));  // not a spot model
}

TEST(HitTestColors, ThePoolHandsBackFreedColoursAndRefusesPastTheLast) {
    HitTestColorPool pool;
    const Color32 first = pool.Take();
    pool.GiveBack(first);
    pool.GiveBack(first);  // twice: ignored
    EXPECT_EQ(first, pool.Take());
    EXPECT_NE(first, pool.Take());
    while (pool.Live() < HitTestColorFactory::kDistinctColors) pool.Take();
    EXPECT_THROW(pool.Take(), std::length_error);
}

TEST(HitTestResults, CompareAndConvertAsTheApplicationExpects) {
    const Guid uuid = Guid::NewGuid();
    EXPECT_FALSE(KorvanRaycastHitResult::Empty().HitSuccessful());
    EXPECT_TRUE(KorvanRaycastHitResult(uuid).HitSuccessful());
    KorvanRaycastHitResult a(uuid, Vector3(0), Vector3(1, 0, 0), 2.0f), b(uuid, Vector3(5), Vector3(9), 2.0f);
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<KorvanRaycastHitResult>{}(a), std::hash<KorvanRaycastHitResult>{}(b));
    std::vector<KorvanRaycastHitResult> hits = {KorvanRaycastHitResult(uuid, {}, {}, 3.0f), a,
                                                KorvanRaycastHitResult(uuid, {}, {}, 1.0f)};
    std::sort(hits.begin(), hits.end());
    EXPECT_EQ(1.0f, hits.front().Distance);
    EXPECT_EQ(HitTestResult(uuid, Vector3(0), 2.0f, Vector3(1, 0, 0)), a.ToInternal());

    auto list = std::make_shared<std::vector<CameraTestResult::HitTestable>>();
    const KorvanCameraTestResult view{CameraTestResult(list)};
    list->push_back({uuid, 0.5f});
    ASSERT_EQ(1u, view.Spots().size());  // a view of the tester's list as it is now
    EXPECT_EQ(0.5f, view.Spots()[0].ScreenFillPercentage);
}

// A space of boxes seen by a player camera at the origin looking along +z.
class HitTesterTest : public ::testing::Test {
protected:
    HitTesterTest() {
        engine::Screen::SetResolution(64, 48);
        auto cameraObject = engine::GameObject::Create("player");
        auto camera = cameraObject->AddComponent<render::Camera>();
        camera->SetEnabled(false);
        playerComponent = cameraObject->AddComponent<PlayerCamera>();
        playerComponent->SetManager(players);
        players->RegisterPlayerCamera(std::shared_ptr<IPlayerCamera>(std::shared_ptr<void>(), playerComponent.Get()));
        tester = std::make_shared<RenderBasedHitTester>(RenderBasedHitTestingSettings::Default(), players, map);
    }
    ~HitTesterTest() override { tester->Dispose(); }

    // A box of `scale` at `position` coloured as a new hit-testable.
    std::shared_ptr<Target> Box(const Vector3& position, const Vector3& scale = Vector3One) {
        auto target = std::make_shared<Target>();
        auto renderer = AddShape(BoxMesh(), MakeMaterial(render::BuiltinShaders::UnlitColor), position, scale);
        auto collection = std::make_shared<engine::Ref<HitTestablesCollection>>(
            renderer->GetGameObject().AddComponent<HitTestablesCollection>());
        colorizers.push_back(std::make_shared<HitTestablesColorizer>(target, collection,
                                                                     RenderBasedHitTestingSettings::Default(), pool, map));
        targets.push_back(target);
        return target;
    }

    testing::TestRuntime runtime;
    std::shared_ptr<PlayerCameraManager> players = std::make_shared<PlayerCameraManager>();
    engine::Ref<PlayerCamera> playerComponent;
    std::shared_ptr<HitTestSpotModelColorMap> map = std::make_shared<HitTestSpotModelColorMap>();
    std::shared_ptr<HitTestColorPool> pool = std::make_shared<HitTestColorPool>();
    std::shared_ptr<RenderBasedHitTester> tester;
    std::vector<std::shared_ptr<HitTestablesColorizer>> colorizers;
    std::vector<std::shared_ptr<Target>> targets;
};

TEST_F(HitTesterTest, ARayFindsTheFrontBoxAndItsDistance) {
    auto front = Box({0, 0, 5});
    Box({0, 0, 8});
    HitTestResult result;
    ASSERT_TRUE(tester->HitTestSync(Ray({0, 0, 0}, {0, 0, 1}), result, ~0, 20.0f));
    EXPECT_EQ(front->uuid, result.Uuid);
    // The front face is at 4.5; alpha carries the distance in steps of a 255th of the limit.
    EXPECT_NEAR(4.5f, result.EstimatedDistance, 20.0f / 255.0f);
    EXPECT_NEAR(result.EstimatedDistance, result.EstimatedPoint.z, 1e-5f);

    EXPECT_FALSE(tester->HitTestSync(Ray({0, 0, 0}, {0, 1, 0}), result, ~0, 20.0f));
    EXPECT_EQ(HitTestResult::Empty(), result);
    // Beyond the limit nothing is hit.
    EXPECT_FALSE(tester->HitTestSync(Ray({0, 0, 0}, {0, 0, 1}), result, ~0, 4.0f));
}

TEST_F(HitTesterTest, AScreenRayStopsAtThePlayerCamerasFarPlane) {
    auto box = Box({0, 0, 5});
    players->camera()->SetFarClipPlane(3.0f);
    HitTestResult result;
    EXPECT_FALSE(tester->HitTestSync(Vector2(32, 24), result, 100.0f));
    players->camera()->SetFarClipPlane(100.0f);
    ASSERT_TRUE(tester->HitTestSync(Vector2(32, 24), result, 100.0f));
    EXPECT_EQ(box->uuid, result.Uuid);
}

TEST_F(HitTesterTest, ACameraTestGivesEachVisibleSpotsShare) {
    CameraTestResult result;
    EXPECT_FALSE(tester->CameraTestSync(result));
    EXPECT_TRUE(result.HitTestables->empty());
    // Quads filling the lower left and the upper right quarter of the view of a 90-degree camera
    // 1 m away, on a small screen and on one whose test image is drawn and counted in parts.
    players->camera()->SetFieldOfView(90.0f);
    players->camera()->SetAspect(1.0f);
    std::vector<std::shared_ptr<Target>> quads;
    for (const Vector3& position : {Vector3(-0.5f, -0.5f, 1.0f), Vector3(0.5f, 0.5f, 1.0f)}) {
        auto target = std::make_shared<Target>();
        auto quad = AddShape(QuadMesh(), MakeMaterial(render::BuiltinShaders::UnlitColor), position);
        colorizers.push_back(std::make_shared<HitTestablesColorizer>(
            target,
            std::make_shared<engine::Ref<HitTestablesCollection>>(quad->GetGameObject().AddComponent<HitTestablesCollection>()),
            RenderBasedHitTestingSettings::Default(), pool, map));
        quads.push_back(target);
    }
    for (int size : {40, 1280}) {
        SCOPED_TRACE(size);
        engine::Screen::SetResolution(size, size);
        ASSERT_TRUE(tester->CameraTestSync(result));
        ASSERT_EQ(2u, result.HitTestables->size());
        for (const auto& quad : quads) {
            const auto found = std::find_if(result.HitTestables->begin(), result.HitTestables->end(),
                                            [&](const auto& entry) { return entry.Uuid == quad->uuid; });
            ASSERT_NE(found, result.HitTestables->end());
            EXPECT_NEAR(0.25f, found->ScreenFillPercentage, 0.01f);
        }
    }
}

TEST_F(HitTesterTest, AsynchronousTestsAnswerAfterTheRenderStepAndRefuseWhileBusy) {
    auto box = Box({0, 0, 5});
    std::vector<HitTestResult> answers;
    ASSERT_TRUE(tester->HitTestAsync(Ray({0, 0, 0}, {0, 0, 1}), [&](const HitTestResult& r) { answers.push_back(r); },
                                     ~0, 20.0f));
    EXPECT_TRUE(tester->IsWorking());
    EXPECT_FALSE(tester->HitTestAsync(Ray({0, 0, 0}, {0, 0, 1}), [&](const HitTestResult& r) { answers.push_back(r); },
                                      ~0, 20.0f));
    EXPECT_FALSE(tester->CameraTestAsync([](const CameraTestResult&) {}));
    // A synchronous test still runs meanwhile.
    HitTestResult now;
    EXPECT_TRUE(tester->HitTestSync(Ray({0, 0, 0}, {0, 0, 1}), now, ~0, 20.0f));
    EXPECT_TRUE(answers.empty());
    runtime.Tick(2);
    ASSERT_EQ(1u, answers.size());
    EXPECT_EQ(box->uuid, answers[0].Uuid);
    EXPECT_FALSE(tester->IsWorking());
}

TEST_F(HitTesterTest, AColorizerGoneFreesItsColourAndItsSpotIsNoLongerHit) {
    auto box = Box({0, 0, 5});
    const auto color = colorizers.back()->HitTestColor();
    colorizers.back()->Dispose();
    HitTestResult result;
    EXPECT_FALSE(tester->HitTestSync(Ray({0, 0, 0}, {0, 0, 1}), result, ~0, 20.0f));
    EXPECT_EQ(color, pool->Take());
}

TEST_F(HitTesterTest, SpotsPastTheLastColourAreReportedAndNotHitTestable) {
    while (pool->Live() < HitTestColorFactory::kDistinctColors) pool->Take();
    std::vector<std::string> errors;
    auto subscription = Log::OnMessage([&](const LogMessage& message) {
        if (message.level >= LogLevel::Error) errors.push_back(message.text);
    });
    Box({0, 0, 5});
    Box({0, 0, 6});  // reported once, not once a spot
    subscription->Dispose();
    EXPECT_FALSE(colorizers.back()->HitTestColor().has_value());
    ASSERT_EQ(1u, errors.size());
    EXPECT_NE(std::string::npos, errors[0].find("cannot be hit tested"));
    HitTestResult result;
    EXPECT_FALSE(tester->HitTestSync(Ray({0, 0, 0}, {0, 0, 1}), result, ~0, 20.0f));
}

}  // namespace
}  // namespace korvan
