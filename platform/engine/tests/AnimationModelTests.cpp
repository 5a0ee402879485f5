// The animation models stepped by the frame clock: clip wrap modes, the clip animation, the
// animator's layers and parameters, and the seeded particle system.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/engine/Animation.h"
#include "platform/engine/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/testing/TestRuntime.h"

namespace korvan::engine::tests {
namespace {

using korvan::testing::TestRuntime;

// One row of the wrap table: a playing time in seconds, which may be negative or past the end, and
// the clip time expected for it.
struct WrapCase {
    WrapMode mode;
    float time;
    float expected;
};

class ClipWrapTest : public ::testing::TestWithParam<WrapCase> {};

// The clip is 2 s long in every row. Loop brings -0.5 up by one length to 1.5. PingPong has a
// period of 4 s: 2.5 is on the way back, 4 - 2.5 = 1.5, and 4.5 is 0.5 into the next round trip.
// Once and ClampForever hold the nearest end.
TEST_P(ClipWrapTest, MapsPlayingTimeIntoTheClip) {
    const auto& c = GetParam();
    EXPECT_NEAR(AnimationClip::WrappedTime(c.time, 2.0f, c.mode), c.expected, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Modes, ClipWrapTest,
                         ::testing::Values(WrapCase{WrapMode::Once, 2.5f, 2.0f}, WrapCase{WrapMode::Once, -1.0f, 0.0f},
                                           WrapCase{WrapMode::Loop, 2.5f, 0.5f}, WrapCase{WrapMode::Loop, -0.5f, 1.5f},
                                           WrapCase{WrapMode::PingPong, 2.5f, 1.5f},
                                           WrapCase{WrapMode::PingPong, 4.5f, 0.5f},
                                           WrapCase{WrapMode::ClampForever, 7.0f, 2.0f}));

class AnimationModelTest : public ::testing::Test {
protected:
    // Declared before the object because members are built in this order, and creating a game
    // object needs a running runtime.
    TestRuntime runtime;
    Ref<GameObject> object = GameObject::Create("model");
};

TEST_F(AnimationModelTest, ClipAnimationStepsSamplesAndEndsOnceClips) {
    std::vector<float> sampled;
    auto walk = std::make_shared<AnimationClip>("walk", 2.0f, WrapMode::Once);
    walk->SetSampler([&sampled](GameObject& root, float seconds, float) {
        root.GetTransform().SetLocalPosition(Vector3(seconds, 0, 0));
        sampled.push_back(seconds);
    });
    auto run = std::make_shared<AnimationClip>("run", 1.0f, WrapMode::Loop);
    auto animation = object->AddComponent<Animation>();
    animation->AddClip(walk);
    animation->AddClip(run);
    // The first clip added becomes the default, so the order of the AddClip calls matters to the
    // Play() below.
    EXPECT_EQ(animation->DefaultClip(), walk);
    EXPECT_FALSE(animation->IsPlaying());

    ASSERT_TRUE(animation->Play());  // the default clip
    animation->Step(0.5f);
    EXPECT_NEAR((*animation)["walk"]->NormalizedTime(), 0.25f, 1e-6);
    EXPECT_NEAR(object->GetTransform().LocalPosition().x, 0.5f, 1e-6);

    (*animation)["walk"]->SetSpeed(2.0f);
    animation->Step(1.0f);  // reaches the end: shows the last pose, stops and rewinds
    EXPECT_FALSE(animation->IsPlaying("walk"));
    EXPECT_EQ((*animation)["walk"]->Time(), 0.0f);
    // The step leads to 0.5 + 1.0 x speed 2 = 2.5 s, but the sampler sees the time clamped to the
    // clip's 2 s. The rewind of Time() to 0 is not sampled, so the object keeps its last pose.
    EXPECT_EQ(sampled.back(), 2.0f);

    ASSERT_TRUE(animation->Play("run"));
    animation->Step(2.5f);
    EXPECT_NEAR((*animation)["run"]->NormalizedTime(), 2.5f, 1e-6);  // loops count in the integer part
    ASSERT_TRUE(animation->Play("walk"));  // playing one clip stops the others
    EXPECT_FALSE(animation->IsPlaying("run"));
    EXPECT_EQ((*animation)["run"]->Time(), 0.0f);
    // An unknown name is refused before anything is stopped, so the clip already playing goes on.
    EXPECT_FALSE(animation->Play("swim"));
    EXPECT_TRUE(animation->IsPlaying("walk"));

    // The frame loop steps an enabled component and leaves a disabled one alone.
    runtime.Tick();
    // One frame is far shorter than the 2 s clip, so it cannot end and rewind to 0 before this is
    // read.
    const float afterOneFrame = (*animation)["walk"]->Time();
    EXPECT_GT(afterOneFrame, 0.0f);
    animation->SetEnabled(false);
    runtime.Tick(3);
    EXPECT_EQ((*animation)["walk"]->Time(), afterOneFrame);
}

// Builds a controller for the tests below. The layers start in their first state, Idle and Blink.
// The lengths and speeds differ so that a wrong factor shows up in the normalised time, and Blink
// has no clip in order to cover the fallback length of one second.
std::shared_ptr<AnimatorController> TwoLayerController() {
    auto controller = std::make_shared<AnimatorController>();
    controller->layers.push_back({"Base Layer",
                                  {{"Idle", std::make_shared<AnimationClip>("idle", 2.0f), 1.0f, true},
                                   {"Wave", std::make_shared<AnimationClip>("wave", 4.0f), 0.5f, false}}});
    controller->layers.push_back({"Face", {{"Blink", nullptr}}});
    controller->parameters = {{"speed", AnimatorParameterType::Float, 1.5f},
                              {"count", AnimatorParameterType::Int, 3},
                              {"happy", AnimatorParameterType::Bool, true},
                              {"jump", AnimatorParameterType::Trigger, false}};
    return controller;
}

TEST_F(AnimationModelTest, AnimatorPlaysStatesByHashAndAdvancesNormalisedTime) {
    // The hash is a signed int and this value lies above the int range, hence the cast before
    // comparing.
    EXPECT_EQ(static_cast<uint32_t>(Animator::StringToHash("123456789")), 0xCBF43926u);  // CRC-32 check value

    auto animator = object->AddComponent<Animator>();
    EXPECT_EQ(animator->LayerCount(), 0);  // no controller, no layers
    animator->SetController(TwoLayerController());
    ASSERT_EQ(animator->LayerCount(), 2);
    // The full path hash covers the layer name, a dot and the state name; the short hash further
    // down covers the state name alone.
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).fullPathHash, Animator::StringToHash("Base Layer.Idle"));

    animator->Step(1.0f);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-6);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(1).normalizedTime, 1.0f, 1e-6);  // clipless: one second

    const int wave = Animator::StringToHash("Base Layer.Wave");
    ASSERT_TRUE(animator->Play(wave, 0, 0.25f));
    auto info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.fullPathHash, wave);
    EXPECT_EQ(info.shortNameHash, Animator::StringToHash("Wave"));
    EXPECT_NEAR(info.normalizedTime, 0.25f, 1e-6);
    animator->SetSpeed(2.0f);
    animator->Step(1.0f);  // 1 s x animator speed 2 x state speed 0.5 over 4 s
    // The state started at 0.25 and gained 1 x 2 x 0.5 / 4 = 0.25.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-6);
    animator->SetSpeed(0.0f);
    animator->Step(1.0f);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-6);

    // A refused Play returns false and leaves the current state as it was, which the check after
    // the next call confirms.
    EXPECT_FALSE(animator->Play(Animator::StringToHash("Base Layer.Swim"), 0, 0.0f));
    EXPECT_FALSE(animator->Play(wave, 1, 0.0f));  // not a state of that layer
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).fullPathHash, wave);
    EXPECT_THROW(animator->GetCurrentAnimatorStateInfo(2), std::out_of_range);
}

TEST_F(AnimationModelTest, AnimatorParametersHaveFourKindsAndRefuseOthers) {
    auto animator = object->AddComponent<Animator>();
    animator->SetController(TwoLayerController());
    EXPECT_EQ(animator->GetFloat("speed"), 1.5f);
    EXPECT_EQ(animator->GetInteger("count"), 3);
    EXPECT_TRUE(animator->GetBool("happy"));
    EXPECT_FALSE(animator->IsTriggerSet("jump"));
    animator->SetFloat("speed", 0.5f);
    animator->SetInteger("count", -2);
    animator->SetBool("happy", false);
    animator->SetTrigger("jump");
    EXPECT_EQ(animator->GetFloat("speed"), 0.5f);
    EXPECT_EQ(animator->GetInteger("count"), -2);
    EXPECT_FALSE(animator->GetBool("happy"));
    EXPECT_TRUE(animator->IsTriggerSet("jump"));
    animator->ResetTrigger("jump");
    EXPECT_FALSE(animator->IsTriggerSet("jump"));

    // Caught by hand rather than with EXPECT_THROW because the message is checked too: it must
    // name the parameter, its real type and the type asked for.
    try {
        animator->SetInteger("speed", 1);
        FAIL() << "speed is a float";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Animator: parameter 'speed' is a float, not a int");
    }
    EXPECT_THROW(animator->GetBool("missing"), std::invalid_argument);
    // A trigger is a kind of its own: although it is on or off like a bool, the bool setter
    // refuses it.
    EXPECT_THROW(animator->SetBool("jump", true), std::invalid_argument);
}

// Makes a system with a fixed seed whose lifetime, speed and size are drawn from ranges, so equal
// particles mean equal draws. The seed is set before any play because a playing system refuses a
// new one. The runtime owns the object, so the reference holds until that object is destroyed.
// Play on awake does not start it while no frame is ticked.
ParticleSystem& MakeSystem(const char* name, uint32_t seed) {
    auto system = GameObject::Create(name)->AddComponent<ParticleSystem>();
    system->Main().startLifetime = MinMaxValue(1.0f, 3.0f);
    system->Main().startSpeed = MinMaxValue(2.0f, 4.0f);
    system->Main().startSize = MinMaxValue(0.1f, 0.5f);
    system->Emission().rateOverTime = 20;
    system->SetUseAutoRandomSeed(false);
    system->SetRandomSeed(seed);
    return *system;
}

// Compares the particles pair by pair, so their order must agree as well. Seeds and start sizes
// are drawn once and must match exactly; positions and lifetimes build up over steps and get the
// tolerance.
void ExpectSameParticles(const ParticleSystem& a, const ParticleSystem& b, float tolerance) {
    const auto left = a.GetParticles();
    const auto right = b.GetParticles();
    ASSERT_EQ(left.size(), right.size());
    // Two empty systems would otherwise pass without comparing anything.
    ASSERT_FALSE(left.empty());
    for (size_t i = 0; i < left.size(); ++i) {
        EXPECT_EQ(left[i].randomSeed, right[i].randomSeed);
        EXPECT_NEAR(left[i].position.x, right[i].position.x, tolerance);
        EXPECT_NEAR(left[i].position.z, right[i].position.z, tolerance);
        EXPECT_EQ(left[i].startSize, right[i].startSize);
        EXPECT_NEAR(left[i].remainingLifetime, right[i].remainingLifetime, tolerance);
    }
}

TEST_F(AnimationModelTest, OneSeedAndTimeGiveTheSameParticlesWhetherSimulatedOrStepped) {
    auto& first = MakeSystem("first", 1234);
    auto& second = MakeSystem("second", 1234);
    auto& stepped = MakeSystem("stepped", 1234);
    auto& other = MakeSystem("other", 99);
    first.Simulate(2.3f);
    second.Simulate(2.3f);
    // Both took the same path through the same arithmetic, so not even rounding may differ.
    ExpectSameParticles(first, second, 0.0f);
    EXPECT_TRUE(first.IsPaused());

    stepped.Play(false);
    // 138 frames of 1/60 s make 2.3 s, the time simulated above; the rounding of that many
    // additions is why the next comparison allows 1e-3.
    for (int frame = 0; frame < 138; ++frame) stepped.Step(1.0f / 60.0f);
    ExpectSameParticles(first, stepped, 1e-3f);
    EXPECT_NEAR(stepped.Time(), 2.3f, 1e-3);

    other.Simulate(2.3f);
    // Both seeds are fixed, so this inequality comes out the same on every run.
    EXPECT_NE(other.GetParticles().front().startSize, first.GetParticles().front().startSize);

    // The generator is our own: its values are fixed, whatever the standard library.
    EXPECT_EQ(SeededRandom(7).Bits(0, 0), SeededRandom(7).Bits(0, 0));
    EXPECT_NE(SeededRandom(7).Bits(0, 0), SeededRandom(8).Bits(0, 0));
}

// Setting the time gives what a run would have then, keeps the play state, and leaves the oldest
// particles when more would be alive than allowed.
TEST_F(AnimationModelTest, ParticleSystemTimeJumpsAndTheParticleLimit) {
    auto& run = MakeSystem("run", 1234);
    auto& jumped = MakeSystem("jumped", 1234);
    run.Simulate(2.3f);
    jumped.Play(false);
    jumped.SetTime(2.3f);
    ExpectSameParticles(run, jumped, 1e-4f);
    EXPECT_TRUE(jumped.IsPlaying());
    EXPECT_EQ(jumped.RandomSeed(), 1234u);
    auto& stopped = MakeSystem("stopped", 1234);
    // A stopped system takes a new time without starting to play.
    stopped.SetTime(1.0f);
    EXPECT_TRUE(stopped.IsStopped());

    auto& limited = MakeSystem("limited", 1234);
    // At 20 births a second and lifetimes of at least 1 s, far more than five particles are alive
    // in the unlimited run at 2.3 s, so the limit takes effect.
    limited.Main().maxParticles = 5;
    limited.Simulate(2.3f);
    // Must be fatal, since the loop below indexes five entries.
    ASSERT_EQ(limited.ParticleCount(), 5);
    const auto all = run.GetParticles(), kept = limited.GetParticles();
    // Particles are listed oldest first, so the five kept are the first five of the unlimited run.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(kept[i].randomSeed, all[i].randomSeed);
}

TEST_F(AnimationModelTest, ParticleSystemPlayPauseStopClearAndCycles) {
    auto& system = MakeSystem("system", 5);
    // A fixed lifetime and a rate of 10 make the counts below exact: 0.5 s gives five particles.
    system.Main().startLifetime = 1.0f;
    system.Emission().rateOverTime = 10;
    EXPECT_TRUE(system.IsStopped());
    system.Play();
    EXPECT_THROW(system.SetRandomSeed(6), std::logic_error);
    system.Step(0.5f);
    EXPECT_EQ(system.ParticleCount(), 5);
    EXPECT_TRUE(system.IsEmitting());

    system.Pause();
    // A paused system ignores the step; a full second would otherwise have changed the particles.
    system.Step(1.0f);
    EXPECT_TRUE(system.IsPaused());
    EXPECT_EQ(system.ParticleCount(), 5);
    // Play resumes from the pause at 0.5 s instead of starting over.
    system.Play();
    system.Clear();
    EXPECT_EQ(system.ParticleCount(), 0);
    system.Step(0.3f);
    EXPECT_EQ(system.ParticleCount(), 3);  // emission went on after the clear

    system.Stop();  // stops emitting; the particles alive live on
    EXPECT_TRUE(system.IsPlaying());
    EXPECT_FALSE(system.IsEmitting());
    system.Step(0.5f);
    // The three were born between 0.5 and 0.8 s and live for 1 s, so they are alive at 1.3 s and
    // gone by 2.3 s. Only when the last one dies does the system count as stopped and its time
    // return to 0.
    EXPECT_EQ(system.ParticleCount(), 3);
    system.Step(1.0f);
    EXPECT_TRUE(system.IsStopped());
    EXPECT_EQ(system.Time(), 0.0f);

    // A single cycle with a start delay: no particle before the delay, none born after the cycle.
    system.Main().looping = false;
    system.Main().duration = 1.0f;
    system.Main().startDelay = 0.5f;
    system.Simulate(0.4f);
    EXPECT_EQ(system.ParticleCount(), 0);
    // Simulate starts over from zero, so this is 1.5 s in all: 0.5 s of delay, then the whole 1 s
    // cycle with its ten births, none yet old enough to die. Time() leaves the delay out and stays
    // at the cycle's end.
    system.Simulate(1.5f);
    EXPECT_EQ(system.ParticleCount(), 10);
    EXPECT_FALSE(system.IsEmitting());
    EXPECT_NEAR(system.Time(), 1.0f, 1e-6);
    system.Play();
    // The last birth came no later than 1.5 s, so another second outlasts every particle and the
    // system stops by itself.
    system.Step(1.0f);
    EXPECT_TRUE(system.IsStopped());

    system.Play();
    // Unlike the plain Stop above, this does not wait for living particles: the system is stopped
    // at once.
    system.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(system.IsStopped());
    EXPECT_EQ(system.ParticleCount(), 0);
}

TEST_F(AnimationModelTest, ParticleSystemsPlayOnAwakeDrawAutomaticSeedsAndFollowTheirChildren) {
    auto parent = GameObject::Create("parent");
    auto child = GameObject::Create("child", Ref<Transform>(&parent->GetTransform()));
    auto outer = parent->AddComponent<ParticleSystem>();
    auto inner = child->AddComponent<ParticleSystem>();
    // The child opts out, which shows that a parent playing on awake does not start it.
    inner->Main().playOnAwake = false;
    runtime.Tick();
    EXPECT_TRUE(outer->IsPlaying());
    EXPECT_TRUE(inner->IsStopped());
    runtime.Tick(30);
    EXPECT_NEAR(outer->Time(), 31.0f / 60.0f, 1e-3);  // started and stepped in the first frame too

    outer->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    outer->Simulate(1.0f, true, true);
    // The child was never played, yet simulating the parent with its children carries it to the
    // same time and leaves it paused.
    EXPECT_TRUE(inner->IsPaused());
    EXPECT_NEAR(inner->Time(), 1.0f, 1e-6);
    const uint32_t drawn = inner->RandomSeed();
    inner->Simulate(1.0f, false, true);  // the automatic seed is drawn again at every start
    inner->Simulate(1.0f, false, true);
    // Two random draws may be equal by chance, so this fails only if both the child's latest seed
    // and the parent's seed equal the first one drawn.
    EXPECT_FALSE(inner->RandomSeed() == drawn && outer->RandomSeed() == drawn);
}

}  // namespace
}  // namespace korvan::engine::tests
