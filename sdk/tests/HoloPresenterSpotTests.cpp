// The holo presenter through the SDK: the keyed picture of real frames, sizing between the feet
// and head lines, facing the viewer.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "core/json/IJsonSerializer.h"
#include "core/tests/space/TestSpots.h"
#include "platform/testing/LoopbackServer.h"
#include "platform/media/tests/VideoTestClip.h"
#include "sdk/BuiltInSpotTemplates.h"
#include "sdk/tests/SpaceHarness.h"
#include "spots/holo/HoloPresenterSpot.h"

using namespace korvan;
using namespace korvan::testing;
using namespace korvan::media::testing;

namespace {

// Plays a generated two-colour clip through a holo spot and checks what reaches the scene. The
// fixture writes the clip, serves its bytes from a loopback server and keeps the url; Open puts
// that url in a JSON record, loads it as a one-spot space and steps frames until a texture
// arrives. The tests then read the keyed picture, the quad's transforms and the scale text. The
// facing test at the end leaves the fixture aside and drives a controller with a camera placed by
// hand.
class HoloPresenterTest : public ::testing::Test {
protected:
    HoloPresenterTest() : harness(BuiltInSpotTemplates()) {
        // 0.5 s of green backdrop, then 0.5 s of the red "presenter".
        media::VideoClipSettings settings;
        settings.width = 48;
        settings.height = 64;
        // Ten frames make up the one second, so a frame lasts 0.1 s: indices 0 to 4 are green, 5
        // to 9 red.
        for (int i = 0; i < 10; ++i) settings.frames.push_back(i < 5 ? kGreen : kRed);
        media::WriteVideoClip(folder.File("holo.mp4"), settings);
        std::ifstream in(folder.File("holo.mp4"), std::ios::binary);
        server.On("GET", "/holo.mp4").Reply(200, std::string(std::istreambuf_iterator<char>(in), {}), "video/mp4");
        clip = server.Url("/holo.mp4");
    }

    // Head and feet are percentages of the frame height, measured from its bottom edge. The
    // doubled braces in the format string are fmt escapes for literal ones.
    std::shared_ptr<HoloPresenterSpotModel> Open(float head, float feet) {
        const std::string json = fmt::format(
            R"({{"type": 8, "guid": "{}", "autoShow": true, "videoUrl": "{}", "holoLength": 180,
                "holoHeadPct": {}, "holoFeetPct": {}, "holoBgColor": "#1EC81EFF", "holoBgCutOff": 0.2}})",
            Guid::NewGuid().ToString(), clip, head, feet);
        auto record = harness.Project().Resolve<IJsonSerializer>()->Deserialize<std::shared_ptr<SpotResponse>>(json);
        auto space = KorvanSDK::LoadSpace(korvan::testing::Space({record}));
        // The fixture keeps this reference, because the caller gets only the spot and the space
        // has to outlive this method.
        spaces.push_back(space);
        space->SetViewState(KorvanSpace::ViewStates::Final);
        space->Load();
        harness.Tick();
        auto spot = std::dynamic_pointer_cast<HoloPresenterSpotModel>(space->GetSpaceModel()->Spots()[0]);
        EXPECT_TRUE(spot);
        EXPECT_TRUE(harness.runtime.RunUntil([&] { return spot->Texture().Value() != nullptr; }));

        return spot;
    }
    static engine::Ref<HoloPresenterSpotView> View(const HoloPresenterSpotModel& spot) {
        return spot.SceneObject()->GetComponent<HoloPresenterSpotView>();
    }

    LoopbackServer server;  // records name their clips by http url
    SpaceHarness harness;
    TempFolder folder;
    std::string clip;
    std::vector<engine::Ref<KorvanSpace>> spaces;
};

TEST_F(HoloPresenterTest, TheSpotShowsTheFrameWithTheBackdropKeyedOut) {
    auto spot = Open(95, 5);
    auto keyed = std::dynamic_pointer_cast<render::RenderTexture>(spot->Texture().Value());
    ASSERT_TRUE(keyed) << "the spot shows the decorator's picture, not the raw frame";
    EXPECT_EQ(keyed->Width(), 48);
    EXPECT_EQ(View(*spot)->Renderer->GetMaterial()->GetMainTexture(), keyed);
    EXPECT_LT(keyed->GetPixel(20, 30).a, 0.2f) << "the green backdrop is transparent";

    // 0.65 s lies inside the red half. The pixel is then read through the same texture pointer as
    // before, so the keyed picture has to be redrawn in place.
    ASSERT_TRUE(harness.runtime.RunUntil([&] { return spot->Time().Get() >= 0.65; }));
    const Color presenter = keyed->GetPixel(20, 30);
    EXPECT_GT(presenter.a, 0.95f) << "the presenter stays opaque";
    EXPECT_NEAR(presenter.r, kRed.r / 255.0f, 0.1f);
    EXPECT_NEAR(presenter.g, kRed.g / 255.0f, 0.1f);
}

TEST_F(HoloPresenterTest, TheBandFromFeetToHeadIsTheBodyHeightStandingOnTheOrigin) {
    auto spot = Open(95, 5);
    auto& quad = View(*spot)->Renderer->GetTransform();
    const Vector3 origin = spot->SceneObject()->GetTransform().Position();
    // The quad is one unit high, centred: its feet line is 5 % above its bottom edge.
    const Vector3 feet = quad.TransformPoint(Vector3(0, -0.45f, 0));
    const Vector3 head = quad.TransformPoint(Vector3(0, 0.45f, 0));
    EXPECT_NEAR(feet.y, origin.y, 1e-4);
    // The two lines are 90 % of the quad apart and must span 180 cm, which makes the whole quad
    // 1.8 / 0.9 = 2 m high.
    EXPECT_NEAR(head.y - feet.y, 1.8f, 1e-4);
    const Vector3 left = quad.TransformPoint(Vector3(-0.5f, 0, 0)), right = quad.TransformPoint(Vector3(0.5f, 0, 0));
    // A quad 2 m high is 1.5 m wide here: 1.5 / 1.8 * 0.9 = 0.75, the same as 48 / 64.
    EXPECT_NEAR(glm::length(right - left) / (head.y - feet.y) * 0.9f, 48.0f / 64.0f, 1e-3) << "the frame keeps its aspect";

    std::string text;
    spot->UpdateScale().Execute(SpotUpdateScaleArgs{180.0f, 0.5f});
    spot->GetScaleString().Execute([&](std::string s) { text = std::move(s); });
    EXPECT_EQ(text, "90cm");
}

TEST_F(HoloPresenterTest, HeadAndFeetOnOneLineStillGiveAFiniteSize) {
    // Equal lines leave a band of zero height, and dividing the body length by it would give an
    // infinite scale. The expected fallback is a whole quad of 1.8 m.
    auto spot = Open(40, 40);
    auto& quad = View(*spot)->Renderer->GetTransform();
    for (const Vector3& scale : {quad.LocalScale(), quad.Parent()->LocalScale(), quad.LossyScale()})
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(std::isfinite(scale[i]));
    EXPECT_NEAR(quad.TransformPoint(Vector3(0, 0.5f, 0)).y - quad.TransformPoint(Vector3(0, -0.5f, 0)).y, 1.8f, 1e-4);
}

// A camera that is only a transform.
class StandingCamera final : public IPlayerCamera {
public:
    StandingCamera() : object_(engine::GameObject::Create("Camera")) {}
    engine::Ref<engine::GameObject> gameObject() const override { return object_; }
    engine::Ref<engine::Transform> transform() const override { return &object_->GetTransform(); }
    engine::Ref<render::Camera> camera() const override { return nullptr; }
    float nearClipPlane() const override { return 0.1f; }
    float farClipPlane() const override { return 100; }

private:
    engine::Ref<engine::GameObject> object_;
};

TEST(HoloPresenterFacing, TurnsAboutTheVerticalTowardTheCameraAndStaysPutRightBelowIt) {
    korvan::testing::TestRuntime runtime;
    auto camera = std::make_shared<StandingCamera>();
    auto spot = std::make_shared<engine::Ref<engine::GameObject>>(engine::GameObject::Create("Holo"));
    // Nothing below tells the controller to turn the spot; it has to do so in the frames that
    // runtime.Tick steps.
    HoloPresenterSpotController controller(camera, spot);

    // Only the horizontal offset (3, 0, 0) counts, so forward becomes (1, 0, 0) and the height of
    // 5 adds no tilt.
    camera->transform()->SetPosition(Vector3(3, 5, 0));
    runtime.Tick();
    const Vector3 forward = (*spot)->GetTransform().Forward();
    EXPECT_NEAR(forward.x, 1, 1e-5);
    EXPECT_NEAR(forward.y, 0, 1e-5) << "never tilts";

    // The horizontal offset is now zero and has no direction; normalising it would put NaN into
    // the rotation.
    camera->transform()->SetPosition(Vector3(0, 4, 0));
    runtime.Tick();
    const Vector3 still = (*spot)->GetTransform().Forward();
    EXPECT_NEAR(still.x, 1, 1e-5) << "a camera on the vertical axis leaves the rotation as it was";
    EXPECT_TRUE(std::isfinite(still.z));

    (*spot)->SetActive(false);
    // This position asks for a forward of +z. The spot still faces +x while inactive and turns in
    // the first frame after it is active again.
    camera->transform()->SetPosition(Vector3(0, 1, 5));
    runtime.Tick();
    EXPECT_NEAR((*spot)->GetTransform().Forward().x, 1, 1e-5) << "an inactive spot does not turn";
    (*spot)->SetActive(true);
    runtime.Tick();
    EXPECT_NEAR((*spot)->GetTransform().Forward().z, 1, 1e-5);
    controller.Dispose();
}

}  // namespace
