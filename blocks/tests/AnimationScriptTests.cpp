// Scripted animation: playing clips by name, pausing, speed, time and looping, animator states
// and parameters, blend shapes, a humanoid avatar's look-at and root motion, and the script part of
// the synchronised state in both directions.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "blocks/BlocksException.h"
#include "blocks/api/AnimationModule.h"
#include "blocks/api/SpaceModule.h"
#include "blocks/tests/TestHost.h"
#include "core/data/UnknownSpotResponse.h"
#include "core/spots/AnimationsBasedSpotState.h"
#include "core/spots/SpotCapabilities.h"
#include "core/spots/SpotModel.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "spots/gltf/GLTFSpotModel.h"

using namespace korvan;
using namespace korvan::blocks;
using namespace korvan::blocks::testing;

namespace {

// A model spot whose animation state scripts take part in.
class ModelSpot final : public SpotModelOf<ModelSpot, UnknownSpotResponse>, public IBlocksAnimationSpotModel {
public:
    ModelSpot(std::shared_ptr<engine::Ref<engine::GameObject>> object, std::shared_ptr<UnknownSpotResponse> record)
        : SpotModelOf(std::move(object), std::move(record)) {}
    const rx::ReactiveCommand<std::shared_ptr<AnimationsBasedSpotState>>& AnimationUpdate() const override {
        return update_;
    }
    const rx::ReactiveCommand<std::shared_ptr<AnimationsBasedSpotState>>& AnimationSet() const override {
        return set_;
    }

private:
    rx::ReactiveCommand<std::shared_ptr<AnimationsBasedSpotState>> update_, set_;
};

class PlainSpot final : public SpotModelOf<PlainSpot, UnknownSpotResponse> {
public:
    PlainSpot(std::shared_ptr<engine::Ref<engine::GameObject>> object, std::shared_ptr<UnknownSpotResponse> record)
        : SpotModelOf(std::move(object), std::move(record)) {}
};

std::string Script(const std::string& init) { return nlohmann::json{{"globalEvents", {{"init", init}}}}.dump(); }

class AnimationScriptTest : public ::testing::Test {
protected:
    AnimationScriptTest() { host.runtime.SetFrameSeconds(0.1); }
    ~AnimationScriptTest() override {
        for (auto& spot : models) spot->Dispose();
    }

    SpaceModule& Space() { return *FindModule<SpaceModule>(host); }

    // A spot with a clip component holding "Walk" (2 s, the default) and "Jump" (1 s).
    template <class T = ModelSpot>
    std::shared_ptr<T> AddClips(const std::string& name) {
        auto object = engine::GameObject::Create(name);
        auto clips = object->AddComponent<engine::Animation>();
        clips->AddClip(std::make_shared<engine::AnimationClip>("Walk", 2.0f, engine::WrapMode::Loop));
        clips->AddClip(std::make_shared<engine::AnimationClip>("Jump", 1.0f));
        return Add<T>(name, object);
    }

    template <class T>
    std::shared_ptr<T> Add(const std::string& name, engine::Ref<engine::GameObject> object) {
        auto record = std::make_shared<UnknownSpotResponse>();
        record->Uuid = Guid::NewGuid();
        record->Name = name;
        auto spot = std::make_shared<T>(std::make_shared<engine::Ref<engine::GameObject>>(object), record);
        spot->Initialize();
        spot->SetActive().Execute(true);
        models.push_back(spot);
        subscriptions.Add(spot->StateChanged().Subscribe([this](rx::Unit) { ++changes; }));
        Space().AddSpots({spot});
        return spot;
    }

    BlocksEngine& Engine(const std::string& init) { return host.Engine(Script(init), "Animation"); }

    TestHost host;
    std::vector<std::shared_ptr<SpotModel>> models;
    CompositeDisposable subscriptions;
    int changes = 0;
};

}  // namespace

TEST_F(AnimationScriptTest, ClipsPlayPauseAndReportTheirTimeByLoopType) {
    auto spot = AddClips("Dancer");
    auto& engine = Engine("var a = Space.getSpot('Dancer').animation;");
    EXPECT_EQ(engine.Evaluate("a.clips"), ScriptValue::parse(R"(["Walk", "Jump"])"));
    EXPECT_EQ(engine.Evaluate("a.currentAnimation"), "Walk");
    EXPECT_EQ(engine.Evaluate("a.length"), 2);

    // A name in another letter case plays that clip and is kept as written.
    engine.ExecuteScript("a.play('jUMP');");
    EXPECT_EQ(engine.Evaluate("a.currentAnimation"), "jUMP");
    auto* clips = spot->SceneObject()->GetComponent<engine::Animation>().Get();
    EXPECT_TRUE(clips->IsPlaying("Jump"));
    engine.ExecuteScript("a.play('NoSuchClip');");
    EXPECT_EQ(engine.Evaluate("a.currentAnimation"), "jUMP");

    // Looping decides what the time reads past the end: held at 1, the cycle's fraction, or growing.
    struct Case {
        int loopType;
        double progressAfter2_5s;
    };
    for (const Case& c : {Case{-2, 1.0}, Case{0, 0.5}, Case{1, 0.5}, Case{2, 2.5}}) {
        engine.ExecuteScript("a.loopType(" + std::to_string(c.loopType) + "); a.timeProgress = 0; a.play('Jump');");
        host.runtime.TickSeconds(2.5);
        EXPECT_NEAR(engine.Evaluate("a.timeProgress").get<double>(), c.progressAfter2_5s, 0.051) << c.loopType;
    }
    engine.ExecuteScript("a.loopType(7);");  // undefined: the incremental loop stays
    host.runtime.TickSeconds(1);
    EXPECT_NEAR(engine.Evaluate("a.timeProgress").get<double>(), 3.5, 0.051);

    // Pausing holds the time and reads speed 0; resuming gives back the custom speed.
    engine.ExecuteScript("a.loopType(0); a.time = 0.25; a.setSpeed(2); a.pause();");
    EXPECT_EQ(engine.Evaluate("a.isPausing"), true);
    EXPECT_EQ(engine.Evaluate("a.speed"), 0);
    host.runtime.TickSeconds(1);
    EXPECT_NEAR(engine.Evaluate("a.time").get<double>(), 0.25, 1e-4);
    engine.ExecuteScript("a.resume();");
    EXPECT_EQ(engine.Evaluate("a.speed"), 2);
    host.runtime.TickSeconds(0.2);
    EXPECT_NEAR(engine.Evaluate("a.time").get<double>(), 0.65, 1e-3);
    engine.ExecuteScript("a.rewind();");
    EXPECT_NEAR(engine.Evaluate("a.time").get<double>(), 0.0, 1e-6);
    EXPECT_GT(changes, 0);
}

TEST_F(AnimationScriptTest, AnimatorStatesParametersAndBlendShapes) {
    auto object = engine::GameObject::Create("Robot");
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->layers.push_back({"Base", {{"Idle", nullptr, 1, true}, {"Wave", nullptr, 1, false}}, 0, 1});
    controller->parameters = {{"speed", engine::AnimatorParameterType::Float, 0.0f},
                              {"mood", engine::AnimatorParameterType::Int, 2},
                              {"happy", engine::AnimatorParameterType::Bool, false},
                              {"jump", engine::AnimatorParameterType::Trigger, false}};
    auto animator = object->AddComponent<engine::Animator>();
    animator->SetController(controller);
    auto face = engine::GameObject::Create("Face", engine::Ref<engine::Transform>(&object->GetTransform()));
    auto mesh = std::make_shared<render::Mesh>();
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    mesh->AddBlendShapeFrame("smile", {100, {{0, 0.1f, 0}, {0, 0, 0}, {0, 0, 0}}});
    auto skinned = face->AddComponent<render::SkinnedMeshRenderer>();
    skinned->SetSharedMesh(mesh);
    Add<ModelSpot>("Robot", object);
    auto& engine = Engine("var a = Space.getSpot('Robot').animation;");

    EXPECT_EQ(engine.Evaluate("a.parameters"), ScriptValue::parse(R"(["float speed", "int mood", "bool happy"])"));
    engine.ExecuteScript("a.play('Base.Wave');");
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).fullPathHash, engine::Animator::StringToHash("Base.Wave"));
    EXPECT_EQ(engine.Evaluate("a.currentAnimation"), "Base.Wave");
    EXPECT_EQ(engine.Evaluate("a.length"), 0);  // lengths come from clips only

    engine.ExecuteScript("a.SetFloat('speed', 1.5).SetInteger('mood', 4).SetBool('happy', true);");
    EXPECT_EQ(engine.Evaluate("[a.GetFloat('speed'), a.getInteger('mood'), a.GetBool('happy')]"),
              ScriptValue::parse("[1.5, 4, true]"));
    engine.ExecuteScript("a.SetFloat('unknown', 1);");  // names the animator lacks change nothing
    EXPECT_EQ(engine.Evaluate("a.GetFloat('unknown')"), 0);

    EXPECT_EQ(engine.Evaluate("a.blendShapeNames"), ScriptValue::parse(R"(["smile"])"));
    engine.ExecuteScript("a.setBlendShapeWeight('smile', 0.75).setBlendShapeWeight('Smile', 1);");
    EXPECT_FLOAT_EQ(skinned->GetBlendShapeWeight(0), 0.75f);
    EXPECT_EQ(engine.Evaluate("a.getBlendShapeWeight('Smile')"), 0);

    // reset puts back what the scripts changed, and the speed.
    engine.ExecuteScript("a.setSpeed(3); a.reset();");
    EXPECT_EQ(engine.Evaluate("[a.GetFloat('speed'), a.GetInteger('mood'), a.GetBool('happy'), a.speed]"),
              ScriptValue::parse("[0, 2, false, 1]"));
    EXPECT_FLOAT_EQ(skinned->GetBlendShapeWeight(0), 0.0f);
}

TEST_F(AnimationScriptTest, TheScriptPartOfTheStateTravelsAndAReceivedPauseHolds) {
    auto sender = AddClips("Sender");
    auto receiver = AddClips("Receiver");
    auto& engine = Engine(R"(var s = Space.getSpot('Sender').animation, r = Space.getSpot('Receiver').animation;
        s.play('Walk'); s.setSpeed(2); s.pause(); r.play('Walk');)");

    auto state = std::make_shared<GLTFSpotState>();
    state->Animations.emplace(1);
    state->Animations->front().ClipStates.push_back({"Walk", 0.0f, 0.0f, true});
    sender->AnimationUpdate().Execute(state);
    EXPECT_TRUE(state->Animations->front().IsPaused);
    EXPECT_EQ(state->Animations->front().CustomSpeed, 2.0f);

    // Applied on the other side: paused with the speed kept for later, and nothing reported back.
    const int before = changes;
    receiver->AnimationSet().Execute(state);
    EXPECT_EQ(changes, before);
    EXPECT_EQ(engine.Evaluate("r.isPausing"), true);
    EXPECT_EQ(engine.Evaluate("r.speed"), 0);
    auto* clips = receiver->SceneObject()->GetComponent<engine::Animation>().Get();
    EXPECT_FLOAT_EQ((*clips)["Walk"]->Speed(), 0.0f);
    const double at = engine.Evaluate("r.time").get<double>();
    host.runtime.TickSeconds(1);
    EXPECT_NEAR(engine.Evaluate("r.time").get<double>(), at, 1e-6);
    engine.ExecuteScript("r.resume();");
    EXPECT_EQ(engine.Evaluate("r.speed"), 2);

    // Running again on the sender travels too.
    engine.ExecuteScript("s.resume();");
    sender->AnimationUpdate().Execute(state);
    receiver->AnimationSet().Execute(state);
    EXPECT_EQ(engine.Evaluate("r.isPausing"), false);
    EXPECT_FLOAT_EQ((*clips)["Walk"]->Speed(), 2.0f);
}

TEST_F(AnimationScriptTest, ASpotThatDoesNotSynchroniseStillPlaysButNeverReports) {
    AddClips<PlainSpot>("Prop");
    auto& engine = Engine("var a = Space.getSpot('Prop').animation; a.play('Jump'); a.pause();");
    EXPECT_EQ(engine.Evaluate("a.isPausing"), true);
    EXPECT_EQ(engine.Evaluate("a.reset() === a"), true);
    EXPECT_EQ(engine.Evaluate("a.isPausing"), true);  // reset does nothing here
    EXPECT_EQ(changes, 0);
}

namespace {

// A humanoid avatar spot: an animator with hips 1 m up and a head 0.6 m above them, facing +z;
// `walking`: the hips walk ahead 1 m a second.
class AvatarScriptTest : public AnimationScriptTest {
protected:
    std::shared_ptr<ModelSpot> AddAvatar(const std::string& name, bool walking = false) {
        auto object = engine::GameObject::Create(name);
        auto hips = engine::GameObject::Create("Hips", engine::Ref<engine::Transform>(&object->GetTransform()));
        hips->GetTransform().SetLocalPosition({0, 1, 0});
        auto head = engine::GameObject::Create("Head", engine::Ref<engine::Transform>(&hips->GetTransform()));
        head->GetTransform().SetLocalPosition({0, 0.6f, 0});
        auto walk = std::make_shared<engine::AnimationClip>("walk", 2.0f, engine::WrapMode::Loop);
        if (walking)
            walk->SetSampler([](engine::GameObject& root, float seconds, float) {
                root.GetTransform().Find("Hips")->SetLocalPosition({0, 1, seconds});
            });
        auto controller = std::make_shared<engine::AnimatorController>();
        controller->layers.push_back({"Base", {{"Walk", walk, 1, true}}});
        auto animator = object->AddComponent<engine::Animator>();
        animator->SetController(controller);
        animator->SetBoneTransform(engine::HumanBodyBones::Head, engine::Ref<engine::Transform>(&head->GetTransform()));
        animator->SetRootBone(engine::Ref<engine::Transform>(&hips->GetTransform()));
        return Add<ModelSpot>(name, object);
    }

    static AnimationIKHandler& Handler(const ModelSpot& spot) {
        return *spot.SceneObject()->GetComponent<AnimationIKHandler>();
    }
    static engine::Transform& Head(const ModelSpot& spot) {
        return *spot.SceneObject()->GetTransform().Find("Hips")->Find("Head");
    }
    // Degrees between where the head faces and the direction to `target`.
    static float Miss(const ModelSpot& spot, const Vector3& target) {
        return Angle(Head(spot).Forward(), target - Head(spot).Position());
    }
    // The look-at weight after each of `frames` frames.
    std::vector<float> Weights(const ModelSpot& spot, int frames) {
        std::vector<float> weights;
        for (int i = 0; i < frames; ++i) {
            host.runtime.Tick();
            weights.push_back(Handler(spot).lookAtGlobalWeight);
        }
        return weights;
    }

    FakeCamera camera;
};

MATCHER_P(Near, expected, "") { return std::fabs(arg - expected) < 1e-4f; }

}  // namespace

TEST_F(AvatarScriptTest, TheWeightRampsUpInRangeAndDownOutOfItAndStopKeepsIt) {
    host.runtime.SetFrameSeconds(0.125);
    host.camera = &camera;
    const Vector3 ahead30{1.0f, 1.6f, std::sqrt(3.0f)};  // 30 degrees right of the head, level with it
    camera.transform()->SetPosition(ahead30);
    auto avatar = AddAvatar("Avatar");
    // LookAtCamera forgets the speed set before it: the default 90 degrees a second applies.
    auto& engine = Engine("var a = Space.getSpot('Avatar').animation; a.LookAtSpeed(30).LookAtCamera();");

    // 90 / 30 x 0.125 s a frame, from the frame after the call; the weight as computed, then 1.
    auto weights = Weights(*avatar, 7);
    weights.erase(weights.begin(), std::find_if(weights.begin(), weights.end(), [](float w) { return w > 0; }));
    ASSERT_GE(weights.size(), 5u);
    weights.resize(5);
    EXPECT_THAT(weights, ::testing::ElementsAre(Near(0.375f), Near(0.75f), Near(1.125f), Near(1.0f), Near(1.0f)));
    EXPECT_LT(Miss(*avatar, ahead30), 0.5f);

    // Behind and to the side is out of the trigger angles (60 degrees either way): back down at
    // 90 degrees over the deviation each second.
    const Vector3 behind{1.0f, 1.6f, -2.0f};
    camera.transform()->SetPosition(behind);
    const float deviation = Angle(behind - Head(*avatar).Position(), Vector3Forward);
    const float step = 90.0f / deviation * 0.125f;
    EXPECT_THAT(Weights(*avatar, 2), ::testing::ElementsAre(Near(1 - step), Near(1 - 2 * step)));
    EXPECT_GT(Miss(*avatar, behind), 45.0f);  // the head is limited to 90 degrees off forward

    // Stopping leaves the weight where it was, and the head faces ahead again.
    engine.ExecuteScript("a.LookAtStop();");
    EXPECT_THAT(Weights(*avatar, 2), ::testing::ElementsAre(Near(1 - 2 * step), Near(1 - 2 * step)));
    EXPECT_NEAR(Angle(Head(*avatar).Forward(), Vector3Forward), 0.0f, 1e-3f);
    // The next look-at goes on from there.
    engine.ExecuteScript("a.LookAtPosition(new Vector3(1, 1.6, 1.7320508));");
    weights = Weights(*avatar, 3);
    EXPECT_THAT(weights, ::testing::Contains(Near(1 - 2 * step + 0.375f)));
    EXPECT_THAT(weights, ::testing::Not(::testing::Contains(Near(0.375f))));
}

TEST_F(AvatarScriptTest, TheLookAtTravelsWithTheStateAndAReceivedOneStartsLooking) {
    host.runtime.SetFrameSeconds(0.125);
    host.camera = &camera;
    auto sender = AddAvatar("Sender");
    auto receiver = AddAvatar("Receiver");
    auto lampObject = engine::GameObject::Create("Lamp");
    auto bulb = engine::GameObject::Create("Bulb", engine::Ref<engine::Transform>(&lampObject->GetTransform()));
    bulb->AddComponent<render::MeshRenderer>();
    auto lamp = Add<ModelSpot>("Lamp", lampObject);
    bulb->GetTransform().SetPosition({-1.0f, 2.0f, 2.0f});
    auto& engine = Engine(R"(var s = Space.getSpot('Sender').animation, r = Space.getSpot('Receiver').animation;
        s.LookAtSpot(Space.getSpot('Lamp')).LookAtWeights(0.5, 2, -1, 0.25).LookAtTriggerAngles(400, 90)
         .lookAtSpeed(45);)");

    auto state = std::make_shared<GLTFSpotState>();
    state->Animators.emplace(1);
    sender->AnimationUpdate().Execute(state);
    const auto& sent = state->Animators->front();
    EXPECT_FALSE(sent.LookAtCamera);
    EXPECT_EQ(sent.LookAtSpotUuid, lamp->Uuid().ToString());
    EXPECT_FALSE(sent.LookAtPosition);
    EXPECT_EQ(sent.LookAtSpeed, 45.0f);
    EXPECT_EQ(sent.LookAtWeights, Vector4(0.5f, 1.0f, 0.0f, 0.25f));  // clamped to 0..1
    EXPECT_EQ(sent.LookAtTriggerAngles, Vector2(360.0f, 90.0f));      // clamped to 0..360

    // Applied on the other side without reporting back; the receiver then looks at the lamp's mesh.
    const int before = changes;
    receiver->AnimationSet().Execute(state);
    EXPECT_EQ(changes, before);
    host.runtime.Tick(30);
    EXPECT_FLOAT_EQ(Handler(*receiver).lookAtGlobalWeight, 1.0f);
    EXPECT_LT(Miss(*receiver, bulb->GetTransform().Position()), 0.5f);
    auto echoed = std::make_shared<GLTFSpotState>();
    echoed->Animators.emplace(1);
    receiver->AnimationUpdate().Execute(echoed);
    const auto& back = echoed->Animators->front();
    EXPECT_EQ(back.LookAtSpotUuid, sent.LookAtSpotUuid);
    EXPECT_EQ(back.LookAtSpeed, sent.LookAtSpeed);
    EXPECT_EQ(back.LookAtWeights, sent.LookAtWeights);
    EXPECT_EQ(back.LookAtTriggerAngles, sent.LookAtTriggerAngles);

    // A speed set after LookAtCamera stays; reset ends the look-at but keeps weights and angles.
    engine.ExecuteScript("s.LookAtCamera().LookAtSpeed(30);");
    sender->AnimationUpdate().Execute(state);
    EXPECT_TRUE(state->Animators->front().LookAtCamera);
    EXPECT_FALSE(state->Animators->front().LookAtSpotUuid);
    EXPECT_EQ(state->Animators->front().LookAtSpeed, 30.0f);
    engine.ExecuteScript("s.reset();");
    sender->AnimationUpdate().Execute(state);
    EXPECT_FALSE(state->Animators->front().LookAtCamera);
    EXPECT_FALSE(state->Animators->front().LookAtSpeed);
    EXPECT_EQ(state->Animators->front().LookAtWeights, Vector4(0.5f, 1.0f, 0.0f, 0.25f));

    // A received point is looked at too; a spot id naming no spot is skipped.
    state->Animators->front().LookAtCamera = false;
    state->Animators->front().LookAtSpotUuid = Guid::NewGuid().ToString();
    state->Animators->front().LookAtPosition = Vector3(0.0f, 1.6f, 5.0f);
    receiver->AnimationSet().Execute(state);
    host.runtime.Tick(30);
    EXPECT_LT(Miss(*receiver, {0.0f, 1.6f, 5.0f}), 0.5f);
    engine.ExecuteScript("r.LookAtSpot(5);");
    ASSERT_NE(BlocksException::LastError().Value(), nullptr);
    EXPECT_THAT(BlocksException::LastError().Value()->what(), ::testing::HasSubstr("LookAtSpot takes a spot."));
}

TEST_F(AvatarScriptTest, TheAnimatorsRootMotionMovesTheSpot) {
    auto avatar = AddAvatar("Walker", true);
    Engine("var a = Space.getSpot('Walker').animation;");
    auto& body = avatar->SceneObject()->GetTransform();
    const Vector3 start = body.Position();
    host.runtime.SetFrameSeconds(0.125);
    host.runtime.Tick(4);
    EXPECT_NEAR(body.Position().z - start.z, 0.5f, 1e-3f);
    EXPECT_NEAR(body.Find("Hips")->LocalPosition().z, 0.0f, 1e-4f);  // the hips stay over the spot
}
