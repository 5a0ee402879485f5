// The animation-based state controller: collection, applying by matching counts, freshness,
// pause and resume, reset; and the scripts' combined parameter view.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/tests/spots/AnimatedSpots.h"
#include "platform/testing/TestRuntime.h"

using namespace korvan;
using namespace korvan::testing;

namespace {

class AnimationsBasedStateTest : public ::testing::Test {
protected:
    AnimationsBasedStateTest() {
        // Starts the runtime's clock at the current time; from there the tests move it on with
        // ticks.
        runtime.Runtime().SetUtcNow(std::chrono::system_clock::now());
        project->Initialize();
    }
    ~AnimationsBasedStateTest() override { project->Dispose(); }

    // Goes through the spot's SetState command, so the state takes the path that the controller
    // listens on.
    void Apply(const AnimatedSpot& target, std::shared_ptr<SpotStateBase> state) {
        target.spot->SetState().Execute(SpotSetStateArgs(std::move(state)));
    }

    // Declared before the container so that it exists first and is destroyed last.
    TestRuntime runtime;
    std::shared_ptr<di::DiContainer> project = di::DiContainer::Create();
};

}  // namespace

TEST_F(AnimationsBasedStateTest, LoadingFixesEveryParticleSeed) {
    AnimatedSpot spot(*project, Guid::NewGuid());
    EXPECT_FALSE(spot.particles->UseAutoRandomSeed());
    EXPECT_TRUE(spot.particles->IsPlaying());
    const uint32_t seed = spot.particles->RandomSeed();
    // Leaving Loaded and coming back imitates a reload of the same content.
    spot.spot->LoadState().SetValue(LoadStates::Loading);
    spot.spot->LoadState().SetValue(LoadStates::Loaded);  // a reload collects nothing again
    // Stopping with a clear and playing again would draw a new seed if the automatic seed were
    // still on. An unchanged seed shows that loading fixed it.
    spot.particles->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    spot.particles->Play();
    EXPECT_EQ(spot.particles->RandomSeed(), seed);

}

TEST_F(AnimationsBasedStateTest, AnAnimatorCountMismatchSkipsOnlyTheAnimators) {
    AnimatedSpot sender(*project, Guid::NewGuid(), 2);
    // The sender is moved away from the defaults in all three kinds of component, so each one that
    // is applied, or skipped, can be recognised on the receiver.
    sender.animator->Play("Wave", 0, 0.75f);
    sender.animation->Play("run");
    sender.particles->Simulate(1.5f, false, true);
    auto state = sender.Capture();
    ASSERT_EQ(state->Animators->size(), 2u);

    AnimatedSpot receiver(*project, Guid::NewGuid(), 1);
    // The state names the sender's uuid. It is rewritten because a state meant for another spot is
    // not taken.
    state->Uuid = receiver.spot->Uuid().ToString();
    Apply(receiver, state);
    // Two animator states meet one animator, so none is applied and the receiver stays in Idle
    // although the sender plays Wave.
    EXPECT_EQ(receiver.animator->GetCurrentAnimatorStateInfo(0).fullPathHash,
              engine::Animator::StringToHash("Base Layer.Idle"));
    // One animation and one particle system stand on both sides, so these counts match and their
    // states are applied.
    EXPECT_TRUE(receiver.animation->IsPlaying("run"));
    EXPECT_EQ(receiver.particles->RandomSeed(), sender.particles->RandomSeed());
    // Simulate leaves a particle system paused, and the receiver takes over that pause along with
    // the time of 1.5 s.
    EXPECT_TRUE(receiver.particles->IsPaused());
    EXPECT_NEAR(receiver.particles->Time(), 1.5f, 1e-5);
}

TEST_F(AnimationsBasedStateTest, OnlyStatesWithAnimatorsGrowStale) {
    auto read = [](const char* json) {
        return std::dynamic_pointer_cast<ModelLikeState>(
            StatesSerializer().Deserialize<std::shared_ptr<SpotStateBase>>(json));
    };
    // Neither text carries a time stamp, so the age of both states counts from here.
    auto withAnimators = read(R"({"type": 16, "animators": [{"layers": []}]})");
    auto without = read(R"({"type": 16, "particles": [{"t": 1, "s": 7, "st": 0}]})");
    ASSERT_TRUE(withAnimators && without);
    EXPECT_TRUE(withAnimators->CheckCorrectedTimes());
    // Ticking 1.1 s takes the state with animators past its limit of freshness. The other one
    // stays valid and has its time corrected instead: 1 + 1.1 = 2.1.
    runtime.TickSeconds(1.1);
    EXPECT_FALSE(withAnimators->CheckCorrectedTimes());
    EXPECT_TRUE(without->CheckCorrectedTimes());
    EXPECT_NEAR(without->Particles->front().CorrectedTime(), 2.1f, 0.02f);

    // A fresh state writes no arrays it never had, and no time stamps.
    ModelLikeState fresh("x");
    EXPECT_EQ(StatesSerializer().Serialize(fresh), R"({"id":"x","open":false,"type":16})");
}

TEST_F(AnimationsBasedStateTest, ResumeRestoresTheSpeedFromBeforeTheFirstPause) {
    AnimatedSpot spot(*project, Guid::NewGuid());
    // Three different speeds, none of them 1, so neither a mix-up between components nor a return
    // to the default can pass unnoticed.
    spot.animator->SetSpeed(0.5f);
    spot.animation->Play("walk");
    (*spot.animation)["walk"]->SetSpeed(2.0f);
    spot.particles->Main().simulationSpeed = 1.5f;

    spot.spot->Resume().Execute();  // never paused: nothing changes
    EXPECT_EQ(spot.animator->Speed(), 0.5f);
    EXPECT_EQ((*spot.animation)["walk"]->Speed(), 2.0f);

    spot.spot->Pause().Execute();
    // At the second pause the speeds are already 0. If they were saved again, Resume would bring
    // back 0 instead of 0.5, 2 and 1.5.
    spot.spot->Pause().Execute();
    EXPECT_EQ(spot.animator->Speed(), 0.0f);
    EXPECT_EQ((*spot.animation)["walk"]->Speed(), 0.0f);
    EXPECT_EQ(spot.particles->Main().simulationSpeed, 0.0f);
    spot.spot->Resume().Execute();
    EXPECT_EQ(spot.animator->Speed(), 0.5f);
    EXPECT_EQ((*spot.animation)["walk"]->Speed(), 2.0f);
    EXPECT_EQ(spot.particles->Main().simulationSpeed, 1.5f);
}

TEST_F(AnimationsBasedStateTest, ResetReturnsToTheStateRightAfterLoading) {
    AnimatedSpot spot(*project, Guid::NewGuid());
    const uint32_t seed = spot.particles->RandomSeed();
    // Spoils the animator's state, its position and the running speed, so that Reset has something
    // to undo in each.
    spot.animator->Play("Wave", 0, 0.9f);
    spot.animator->GetTransform().SetLocalPosition(Vector3(3, 0, 0));
    spot.spot->Pause().Execute();
    spot.spot->Reset().Execute();
    EXPECT_EQ(spot.animator->GetCurrentAnimatorStateInfo(0).fullPathHash,
              engine::Animator::StringToHash("Base Layer.Idle"));
    EXPECT_EQ(spot.animator->GetTransform().LocalPosition(), Vector3(0.0f));
    EXPECT_EQ(spot.animator->Speed(), 1.0f);  // resumed
    EXPECT_EQ(spot.particles->RandomSeed(), seed);
    EXPECT_TRUE(spot.particles->IsPlaying());
}

TEST(SpotAnimatorState, TheParameterViewSplitsByTypeAndLeavesEmptyMapsAbsent) {
    SpotAnimatorState record;
    // One float, one bool and one value without a type. The last is dropped, which leaves two
    // parameters, and the integer map stays absent instead of becoming an empty one.
    record.SetAnimatorParameterValues(std::map<std::string, AnimatorParameterValue>{
        {"speed", 1.5f}, {"on", true}, {"none", std::monostate{}}});
    ASSERT_TRUE(record.AnimatorParameterFloatValues && record.AnimatorParameterBoolValues);
    EXPECT_FALSE(record.AnimatorParameterIntValues);
    EXPECT_EQ(record.AnimatorParameterValues().size(), 2u);
    // Passing no map at all clears what was set before.
    record.SetAnimatorParameterValues(std::nullopt);
    EXPECT_FALSE(record.AnimatorParameterFloatValues || record.AnimatorParameterBoolValues);

    // A record made from script arguments has no animator layers. A plain 2 is stored as an
    // integer, and the look-at arguments that are given here end up as set optionals.
    const SpotAnimatorState scripted(Vector3(1, 2, 3), Quaternion(1, 0, 0, 0), {{"count", 2}}, {}, true, "other", true,
                                     Vector3(0.0f), 2.0f, Vector4(1.0f), Vector2(10, 20));
    EXPECT_FALSE(scripted.Layers);
    EXPECT_FALSE(scripted.CustomSpeed);
    EXPECT_TRUE(scripted.LookAtPosition && scripted.LookAtWeights && scripted.LookAtTriggerAngles);
    EXPECT_EQ(scripted.AnimatorParameterIntValues->at("count"), 2);
}

TEST_F(AnimationsBasedStateTest, EachCaptureStartsTheScriptFieldsAfreshAndSkipsLayersWithoutAController) {
    AnimatedSpot spot(*project, Guid::NewGuid());
    auto first = spot.Capture();
    ASSERT_TRUE(first && first->Animators && first->Animations);
    // What the scripts' animation module adds to a capture does not linger into the next one.
    auto& animator = first->Animators->front();
    animator.LookAtCamera = true;
    animator.CustomSpeed = 2.0f;
    animator.SetAnimatorParameterValues(std::map<std::string, AnimatorParameterValue>{{"speed", 1.5f}});
    first->Animations->front().IsPaused = true;
    spot.animator->Play("Wave", 0, 0.5f);
    const auto second = spot.Capture();
    // Both captures return the same object. Script fields written into it would therefore remain
    // if a capture did not reset them, which the checks below rule out.
    ASSERT_EQ(second, first);
    EXPECT_FALSE(second->Animators->front().LookAtCamera);
    EXPECT_FALSE(second->Animators->front().CustomSpeed || second->Animators->front().AnimatorParameterFloatValues);
    EXPECT_FALSE(second->Animations->front().IsPaused);
    EXPECT_EQ((*second->Animators->front().Layers)[0].Hash, engine::Animator::StringToHash("Base Layer.Wave"));
    // One entry for each clip that was added, "walk" and "run", whether or not it is playing.
    EXPECT_EQ(second->Animations->front().ClipStates.size(), 2u);

    // Uses AnimatedContent directly, without a spot. An animator that has no controller still gets
    // its entry, which keeps the animator count right, but the entry has no layers.
    auto holder = engine::GameObject::Create("bare");
    holder->AddComponent<engine::Animator>();
    AnimatedContent bare;
    bare.Collect(holder->GetTransform());
    ModelLikeState state("bare");
    bare.Capture(state);
    ASSERT_TRUE(state.Animators);
    EXPECT_FALSE(state.Animators->front().Layers);
}
