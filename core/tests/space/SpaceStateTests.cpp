// Space states: capture of every spot, the JSON exchanged between group members, and applying a
// received state to another copy of the same space with corrected times.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/testing/SourceDir.h"
#include "core/space/SpaceModel.h"
#include "core/space/SpaceStateController.h"
#include "core/spots/SpotMaterialStateController.h"
#include "core/tests/spots/AnimatedSpots.h"
#include "platform/testing/TestRuntime.h"

using namespace korvan;
using namespace korvan::testing;

namespace {

const Guid kSpace = Guid::NewGuid();
const Guid kAnimated = Guid::NewGuid();
const Guid kHidden = Guid::NewGuid();
const Guid kPlain = Guid::NewGuid();

// One copy of a space: two animated spots (the second hidden; the first with materials on a
// renderer "body") and a spot without a state of its own, each with its controllers.
struct SpaceCopy {
    explicit SpaceCopy(di::DiContainer& project)
        : space(std::make_shared<SpaceModel>(
              std::make_shared<engine::Ref<engine::GameObject>>(engine::GameObject::Create("space")))),
          controller(space),
          animated(project, kAnimated),
          hidden(project, kHidden),
          materials(animated.spot) {
        auto body = engine::GameObject::Create(
            "body", engine::Ref<engine::Transform>(&animated.spot->SceneObject()->GetTransform()));
        animated.spot->Renderers().SetValue(std::make_shared<std::vector<engine::Ref<render::Renderer>>>(
            1, body->AddComponent<render::MeshRenderer>()));
        space->Data().SetValue(std::make_shared<SpaceResponse>(kSpace));
        auto record = std::make_shared<ImageSpotResponse>();
        record->Uuid = kPlain;
        plain = di::CreateFromTemplate<ISpotModel>(project, *DrivenSpotTemplate<ImageSpotResponse>(), nullptr, record);
        animated.spot->SetActive().Execute(true);
        plain->SetActive().Execute(true);
        space->Spots().Add(animated.spot);
        space->Spots().Add(hidden.spot);
        space->Spots().Add(plain);
    }
    ~SpaceCopy() {
        controller.Dispose();
        space->Dispose();
    }

    std::shared_ptr<SpaceState> Capture() const {
        auto result = std::make_shared<SpaceStateResult>();
        space->GetState().Execute(result);
        return result->Value();
    }

    std::shared_ptr<SpaceModel> space;
    SpaceStateController controller;
    AnimatedSpot animated;
    AnimatedSpot hidden;
    SpotMaterialStateController materials;
    std::shared_ptr<ISpotModel> plain;
};

class SpaceStateTest : public ::testing::Test {
protected:
    SpaceStateTest() {
        runtime.Runtime().SetUtcNow(std::chrono::system_clock::now());  // the clock follows the stepped frames
        project->Initialize();
    }
    ~SpaceStateTest() override { project->Dispose(); }

    TestRuntime runtime;
    std::shared_ptr<di::DiContainer> project = di::DiContainer::Create();
};

std::string ReadFile(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

TEST_F(SpaceStateTest, ACapturedStateWrittenAndReadIntoAnotherCopyRunsInStep) {
    SpaceCopy sender(*project);
    // Let the content run, then give it poses of its own.
    runtime.TickSeconds(0.5);
    sender.animated.animator->Play("Wave", 0, 0.3f);
    sender.animated.animator->Play("Blink", 1, 0.6f);
    sender.animated.animation->Play("walk");
    (*sender.animated.animation)["walk"]->SetNormalizedTime(0.5f);
    (*sender.animated.animation)["walk"]->SetSpeed(1.0f);
    sender.animated.particles->Simulate(2.0f, false, true);
    sender.animated.particles->Play(false);
    sender.hidden.particles->Pause(false);
    MaterialCommandParams tint;
    tint.MeshName = "body";
    tint.MaterialId = 1;
    tint.Color = Color(1, 0, 0, 1);
    tint.MaterialSpotBaseUuid = kHidden.ToString();
    tint.ShaderParameterValues = {{"_Glow", Color(0, 0, 1, 1)}, {"_Gloss", 0.25f}, {"_Mode", 3}, {"_Wind", Vector4(1, 0, 0.5f, 2)}};
    sender.animated.spot->MaterialUpdate().Execute(tint);
    tint.MeshName.reset();
    tint.MaterialId = 0;
    sender.animated.spot->MaterialUpdate().Execute(tint);

    const auto captured = sender.Capture();
    ASSERT_TRUE(captured && captured->Spots);
    ASSERT_EQ(captured->Spots->size(), 3u);
    EXPECT_EQ(di::TypeName(typeid(*(*captured->Spots)[2])), "korvan::UndefinedSpotState");
    const std::string json = StatesSerializer().Serialize(*captured);
    const uint32_t seed = sender.animated.particles->RandomSeed();
    const engine::AnimatorStateInfo sent[] = {sender.animated.animator->GetCurrentAnimatorStateInfo(0),
                                              sender.animated.animator->GetCurrentAnimatorStateInfo(1)};

    SpaceCopy receiver(*project);
    receiver.hidden.spot->SetActive().Execute(true);  // shown here, hidden at the sender
    std::vector<ISpotMaterialState::MaterialState> applied;
    const auto applying = receiver.animated.spot->MaterialSet().Subscribe(
        [&applied](const std::shared_ptr<ISpotMaterialState::MaterialStates>& states) {
            applied = states->States.value_or(applied);
        });
    auto received = StatesSerializer().Deserialize<std::shared_ptr<SpaceState>>(json);
    runtime.TickSeconds(3.0);  // the state waits, e.g. for the spots to load
    receiver.space->SetState().Execute(SpaceSetStateArgs(received, SetStateOptions{true}));

    EXPECT_TRUE(receiver.animated.spot->IsActiveSelf().Value());
    EXPECT_FALSE(receiver.hidden.spot->IsActiveSelf().Value());
    EXPECT_TRUE(receiver.plain->IsActiveSelf().Value());

    // Animator layers take the recorded states and times, uncorrected.
    for (int layer = 0; layer < 2; ++layer) {
        const auto applied = receiver.animated.animator->GetCurrentAnimatorStateInfo(layer);
        EXPECT_EQ(applied.fullPathHash, sent[layer].fullPathHash);
        EXPECT_NEAR(applied.normalizedTime, sent[layer].normalizedTime, 1e-6);
    }
    // The playing 6 s clip at 0.5 moved on by the 3 s wait; the stopped one did not.
    EXPECT_TRUE(receiver.animated.animation->IsPlaying("walk"));
    EXPECT_NEAR((*receiver.animated.animation)["walk"]->NormalizedTime(), 1.0f, 0.01f);
    EXPECT_FALSE(receiver.animated.animation->IsPlaying("run"));
    // Particles: the sender's seed, simulated to 2 s + the wait; the paused one stays paused.
    EXPECT_EQ(receiver.animated.particles->RandomSeed(), seed);
    EXPECT_FALSE(receiver.animated.particles->UseAutoRandomSeed());
    EXPECT_NEAR(receiver.animated.particles->ElapsedTime(), 5.0, 0.02);
    EXPECT_TRUE(receiver.animated.particles->IsPlaying());
    EXPECT_TRUE(receiver.hidden.particles->IsPaused());
    EXPECT_EQ(receiver.hidden.particles->RandomSeed(), sender.hidden.particles->RandomSeed());

    // The sender ran on meanwhile: both devices show the same particles.
    const auto here = sender.animated.particles->GetParticles();
    const auto there = receiver.animated.particles->GetParticles();
    ASSERT_FALSE(here.empty());
    ASSERT_EQ(here.size(), there.size());
    for (size_t i = 0; i < here.size(); ++i) {
        EXPECT_EQ(here[i].randomSeed, there[i].randomSeed);
        EXPECT_NEAR(here[i].position.x, there[i].position.x, 0.05f);
    }

    // The material entries arrived whole and were handed on to be applied.
    const auto& sentMaterials = *sender.materials.MaterialStates()->States;
    ASSERT_EQ(sentMaterials.size(), 2u);
    EXPECT_EQ(*receiver.materials.MaterialStates()->States, sentMaterials);
    EXPECT_EQ(applied, sentMaterials);
    applying->Dispose();
}

TEST_F(SpaceStateTest, CaptureRefreshesOneObjectAndKeepsEveryVisibility) {
    SpaceCopy copy(*project);
    const auto first = copy.Capture();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Uuid, kSpace.ToString());
    ASSERT_EQ(first->Spots->size(), 3u);
    const auto plainEntry = (*first->Spots)[2];
    EXPECT_EQ(plainEntry->Uuid, kPlain.ToString());
    EXPECT_TRUE(plainEntry->IsActive);
    EXPECT_FALSE((*first->Spots)[1]->IsActive);

    copy.plain->SetActive().Execute(false);
    const auto second = copy.Capture();
    EXPECT_EQ(second, first);
    EXPECT_FALSE((*second->Spots)[2]->IsActive);
    EXPECT_EQ(second->GetSpotState(kAnimated.ToString()), (*second->Spots)[0]);
    EXPECT_EQ(second->GetSpotState("missing"), nullptr);
}

TEST_F(SpaceStateTest, StatesOfAnotherSpaceOrWithoutAnEntryChangeNothing) {
    SpaceCopy copy(*project);
    auto state = std::make_shared<SpaceState>(kSpace.ToString());
    auto hide = [](const Guid& uuid) {
        auto entry = std::make_shared<UndefinedSpotState>(uuid.ToString());
        entry->IsActive = false;
        return std::shared_ptr<SpotStateBase>(entry);
    };
    state->Spots = std::vector<std::shared_ptr<SpotStateBase>>{hide(kAnimated)};

    std::string upper = kSpace.ToString();
    for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    copy.space->SetState().Execute(SpaceSetStateArgs(std::make_shared<SpaceState>(upper)));
    auto other = std::make_shared<SpaceState>(upper);
    other->Spots = state->Spots;
    copy.space->SetState().Execute(SpaceSetStateArgs(other));
    EXPECT_TRUE(copy.animated.spot->IsActiveSelf().Value());  // the uuid comparison is exact

    copy.space->SetState().Execute(SpaceSetStateArgs(state));
    EXPECT_FALSE(copy.animated.spot->IsActiveSelf().Value());
    EXPECT_TRUE(copy.plain->IsActiveSelf().Value());  // no entry: visibility kept
    EXPECT_EQ(copy.Capture(), state);                 // the received object is reused
}

TEST_F(SpaceStateTest, TheJsonKeysAreThoseOfTheExchangedFormat) {
    const std::string fixture = ReadFile(korvan::testing::SourceDir() + "/testdata/states/space-state.json");
    ASSERT_FALSE(fixture.empty());
    auto state = StatesSerializer().Deserialize<std::shared_ptr<SpaceState>>(fixture);
    ASSERT_TRUE(state && state->Spots);
    auto model = std::dynamic_pointer_cast<ModelLikeState>(state->GetSpotState("0e9f3b1a-5c2d-4e7f-8a9b-1c2d3e4f5a6b"));
    ASSERT_TRUE(model && model->Animators && model->Animations && model->Particles);
    EXPECT_TRUE(model->Timestamp);
    const auto& animator = model->Animators->front();
    EXPECT_EQ(animator.Rotation.y, 0.5f);
    EXPECT_EQ(animator.Rotation.w, 0.75f);
    ASSERT_TRUE(animator.Layers);
    EXPECT_EQ((*animator.Layers)[0].Hash, -1408131186);
    EXPECT_EQ((*animator.Layers)[1].Time, 1.5f);
    EXPECT_EQ(animator.LookAtSpotUuid, "5a6b7c8d-1111-4222-8333-944455566677");
    EXPECT_EQ(animator.LookAtTriggerAngles, Vector2(30.0f, 60.0f));
    const auto parameters = animator.AnimatorParameterValues();
    EXPECT_EQ(std::get<float>(parameters.at("speed")), 1.25f);
    EXPECT_EQ(std::get<int>(parameters.at("count")), 3);
    EXPECT_EQ(std::get<bool>(parameters.at("happy")), true);
    EXPECT_EQ(model->Animations->front().ClipStates[0].ClipName, "walk");
    EXPECT_EQ(model->Particles->front().Seed, 123456u);
    EXPECT_EQ(model->Particles->front().PlayState, SystemPlayStates::IsStopping);
    ASSERT_TRUE(model->materialStates && model->materialStates->States);
    EXPECT_EQ(model->materialStates->Uuid, model->Uuid);
    const auto& tint = model->materialStates->States->front();
    EXPECT_EQ(tint.MeshName, "body");
    EXPECT_EQ(tint.MaterialId, 1);
    EXPECT_EQ(tint.Color, Color(1, 0, 0, 1));
    EXPECT_EQ(tint.MaterialSpotBaseUuid, "9d8c7b6a-5f4e-4d3c-8b2a-19f8e7d6c5b4");
    const auto shader = tint.ShaderParameterValues();
    EXPECT_EQ(std::get<Color>(shader.at("_Glow")), Color(0, 0, 1, 128 / 255.0f));
    EXPECT_EQ(std::get<float>(shader.at("_Gloss")), 0.25f);
    EXPECT_EQ(std::get<int>(shader.at("_Mode")), 3);
    EXPECT_EQ(std::get<Vector4>(shader.at("_Wind")), Vector4(1, 0, 0.5f, 2));
    EXPECT_FALSE((*model->materialStates->States)[1].MeshName);
    EXPECT_EQ(di::TypeName(typeid(*(*state->Spots)[1])), "korvan::UndefinedSpotState");

    // Written back, it is the same JSON: every key of the format, nothing more.
    EXPECT_EQ(nlohmann::json::parse(StatesSerializer().Serialize(*state)), nlohmann::json::parse(fixture));
}
