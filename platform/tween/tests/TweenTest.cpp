/*
 * Checks easing curves, tween timing, loops, registry queries, sequences and transform tweens
 * against a test runtime. Most tests advance it in fixed quarter-second frames, so expected values
 * can be worked out by hand from the tick count. Linear easing is set wherever exact intermediate
 * values matter, since the default curve is OutQuad. Start and complete callbacks write to a log,
 * which shows their order and how often they ran.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/testing/TestRuntime.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"

namespace korvan::tween {
namespace {

struct Fixture : ::testing::Test {
    testing::TestRuntime runtime;
    float value = 0;
    std::vector<std::string> log;

    // A quarter second is exact in binary, so ticks add up to loop and delay boundaries without
    // rounding error.
    Fixture() { runtime.SetFrameSeconds(0.25); }

    // The getter and setter work on the fixture's value, so each new tween starts from whatever
    // the previous one left there.
    std::shared_ptr<Tweener<float>> ValueTo(float end, double duration) {
        auto tween = To<float>([this] { return value; }, [this](const float& v) { value = v; }, end, duration);
        tween->SetEase(Ease::Linear);
        tween->OnStart([this] { log.push_back("start"); });
        tween->OnComplete([this] { log.push_back("complete"); });
        return tween;
    }
};

// The range is that of the script eases. Elastic and back curves leave 0 to 1 on the way, so only
// the two ends are compared.
TEST(EaseTest, EveryScriptEaseRunsFromZeroToOne) {
    for (int e = 1; e <= 31; ++e) {
        SCOPED_TRACE(e);
        EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 0.0f), 0.0f, 1e-5);
        EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 1.0f), 1.0f, 1e-5);
    }
    EXPECT_FALSE(IsScriptEase(0));
    EXPECT_TRUE(IsScriptEase(1));
    EXPECT_TRUE(IsScriptEase(31));
    // 32 is Flash, the first ease reserved for code.
    EXPECT_FALSE(IsScriptEase(32));
}

TEST(EaseTest, CurvesHaveTheirShapes) {
    // Quadratic in at 0.5 is 0.25, and out is its mirror, 0.75. Exponential in at 0.5 is 2 to the
    // power -5, or 0.03125.
    struct Case { Ease ease; float t; float expected; } cases[] = {
        {Ease::Linear, 0.3f, 0.3f},     {Ease::InQuad, 0.5f, 0.25f},     {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InCubic, 0.5f, 0.125f}, {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f}, {Ease::InExpo, 0.5f, 0.03125f},
    };
    for (auto& c : cases) EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-4) << static_cast<int>(c.ease);
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f);      // pulls back first
    EXPECT_GT(Evaluate(Ease::OutElastic, 0.2f), 1.0f);  // overshoots
}

TEST_F(Fixture, DelayThenPlaysAndCompletesOnce) {
    auto tween = ValueTo(10, 1);
    tween->SetDelay(0.5);
    // Set after the tween was made, so a start value read at creation would give 0 instead of 2.
    value = 2;  // the start value is read when the delay ends
    runtime.Tick();
    EXPECT_EQ(value, 2);
    EXPECT_TRUE(log.empty());
    runtime.Tick();  // 0.5: delay over, fraction 0
    EXPECT_EQ(log, std::vector<std::string>{"start"});
    // The clock is now 1.0, which is 0.5 s past the delay: 2 + (10 - 2) * 0.5 = 6.
    runtime.Tick(2);
    EXPECT_FLOAT_EQ(value, 6);
    // More ticks than needed, to show that completion is logged once and the tween leaves the
    // registry.
    runtime.Tick(5);
    EXPECT_FLOAT_EQ(value, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "complete"}));
    EXPECT_FALSE(tween->IsActive());
    EXPECT_EQ(Tweens::Count(), 0);
}

TEST_F(Fixture, ZeroAndNegativeDurations) {
    // With no length the first step writes the end value and runs both callbacks in the same tick.
    auto zero = ValueTo(5, 0);
    runtime.Tick();
    EXPECT_EQ(value, 5);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "complete"}));
    auto negative = ValueTo(9, -1);
    EXPECT_EQ(negative->Duration(), 1);
}

TEST_F(Fixture, LoopKinds) {
    // The four samples fall at 0.25, 0.5, 0.75 and 1.0 s. At 0.5 the second loop has begun, so
    // Restart shows 0 while Yoyo shows its far end, 4. Incremental runs its second loop from 4 to
    // 8.
    struct Case { LoopType type; std::vector<float> values; } cases[] = {
        {LoopType::Restart, {2, 0, 2, 4}},  // 0.5 s per loop of 0 -> 4; a loop boundary starts the next loop
        {LoopType::Yoyo, {2, 4, 2, 0}},
        {LoopType::Incremental, {2, 4, 6, 8}},
    };
    for (auto& c : cases) {
        // Reset because the next tween reads its start value from here.
        value = 0;
        log.clear();
        auto tween = ValueTo(4, 0.5);
        tween->SetLoops(2, c.type);
        std::vector<float> seen;
        for (int i = 0; i < 4; ++i) {
            runtime.Tick();
            seen.push_back(value);
        }
        EXPECT_EQ(seen, c.values) << static_cast<int>(c.type);
        EXPECT_EQ(log.back(), "complete");
        tween->SetLoops(5);  // fixed once stepped
        EXPECT_EQ(tween->Loops(), 2);
    }
}

TEST_F(Fixture, EndlessLoopsNeverComplete) {
    auto tween = ValueTo(1, 0.5);
    tween->SetLoops(-1);
    // Ten seconds, or twenty loops of 0.5 s.
    runtime.Tick(40);
    EXPECT_TRUE(tween->IsActive());
    EXPECT_EQ(log, std::vector<std::string>{"start"});
}

TEST_F(Fixture, KillByIdOrTargetWithAndWithoutCompletion) {
    int tag = 0;
    auto byId = ValueTo(10, 1);
    byId->SetId("a");
    runtime.Tick();
    EXPECT_TRUE(Tweens::IsTweening("a"));
    EXPECT_EQ(Tweens::Kill("a"), 1);
    // One tick of 0.25 s out of 1 s towards 10; a plain kill leaves the value where it was.
    EXPECT_FLOAT_EQ(value, 2.5f);
    EXPECT_EQ(log, std::vector<std::string>{"start"});
    EXPECT_FALSE(Tweens::IsTweening("a"));

    log.clear();
    auto byTarget = ValueTo(20, 1);
    byTarget->SetTarget(&tag);
    runtime.Tick();
    // Completing first jumps to the end value, from 6.875 after one tick to 20, and logs the
    // completion.
    EXPECT_EQ(Tweens::KillTarget(&tag, true), 1);
    EXPECT_FLOAT_EQ(value, 20);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "complete"}));
    // The killed tween stays in the registry list until the next step, but it is no longer active
    // and so does not match.
    EXPECT_EQ(Tweens::KillTarget(&tag, true), 0);
    runtime.Tick();
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(Fixture, UnscaledTweensRunWhileTimeIsStopped) {
    float other = 0;
    auto scaled = ValueTo(1, 1);
    auto unscaled = To<float>([&] { return other; }, [&](const float& v) { other = v; }, 1, 1);
    unscaled->SetEase(Ease::Linear).SetUpdate(true);
    // The scaled tween is still stepped, by 0 seconds, so it begins and stays at its start value.
    runtime.Runtime().SetTimeScale(0);
    runtime.Tick(2);
    EXPECT_EQ(value, 0);
    EXPECT_FLOAT_EQ(other, 0.5f);
}

TEST_F(Fixture, PausedTweensWaitByIdOrTarget) {
    int tag = 0;
    auto tween = ValueTo(1, 1);
    tween->SetId("p");
    tween->SetTarget(&tag);
    runtime.Tick();
    Tweens::Pause("p");
    // Time spent paused is not made up later: the next tick after Play adds just 0.25.
    runtime.Tick(3);
    EXPECT_FLOAT_EQ(value, 0.25f);
    // A paused tween still runs, it only does not play.
    EXPECT_FALSE(Tweens::IsTweening("p"));
    EXPECT_TRUE(Tweens::IsTweening("p", false));
    EXPECT_TRUE(Tweens::IsTweeningTarget(&tag, false));
    Tweens::Play("p");
    runtime.Tick();
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_EQ(Tweens::PauseTarget(&tag), 1);
    runtime.Tick();
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_EQ(Tweens::PlayTarget(&tag), 1);
    runtime.Tick();
    EXPECT_FLOAT_EQ(value, 0.75f);
}

TEST_F(Fixture, NewStartValueOrDurationRewinds) {
    auto tween = ValueTo(10, 1);
    runtime.Tick(2);
    EXPECT_FLOAT_EQ(value, 5);
    // The rewound tween runs from 8 to 10, so one tick gives 8 + 2 * 0.25 = 8.5.
    tween->ChangeStartValue(8);
    runtime.Tick();
    EXPECT_FLOAT_EQ(value, 8.5f);
    // The start value stays 8 and is not read again, so half of the new duration gives 9; starting
    // from the current 8.5 would give 9.25.
    tween->ChangeDuration(0.5);
    runtime.Tick();
    EXPECT_FLOAT_EQ(value, 9);
    // One start for the first run and one after each of the two rewinds.
    EXPECT_EQ(std::count(log.begin(), log.end(), "start"), 3);
}

TEST_F(Fixture, SequencePlacesTweensAndCallbacksOnOneTimeline) {
    float a = 0, b = 0;
    // Made directly rather than through To, so these tweens are not registered and only the
    // sequence drives them.
    auto first = std::make_shared<Tweener<float>>([&] { return a; }, [&](const float& v) { a = v; }, 1, 0.5);
    auto joined = std::make_shared<Tweener<float>>([&] { return b; }, [&](const float& v) { b = v; }, 2, 0.5);
    auto second = std::make_shared<Tweener<float>>([&] { return a; }, [&](const float& v) { a = v; }, 3, 0.5);
    for (auto* t : {first.get(), joined.get(), second.get()}) t->SetEase(Ease::Linear);
    auto sequence = MakeSequence();
    sequence->SetEase(Ease::Linear);
    sequence->Append(first).Join(joined).AppendCallback([&] { log.push_back("middle"); }).Append(second);
    sequence->OnComplete([&] { log.push_back("done"); });
    // The joined tween shares the first slot's time and the callback has no length, so only the
    // two appended tweens of 0.5 s add up.
    EXPECT_EQ(sequence->Duration(), 1.0);

    runtime.Tick();  // 0.25
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_TRUE(log.empty());
    runtime.Tick();  // 0.5
    // The position equals the callback's start time, which is enough to fire it.
    EXPECT_EQ(log, std::vector<std::string>{"middle"});
    runtime.Tick();  // 0.75: the second tween starts from where the first ended
    // The second tween began at 0.5, after the first had written 1, so halfway it is 1 + (3 - 1) *
    // 0.5 = 2.
    EXPECT_FLOAT_EQ(a, 2.0f);
    runtime.Tick();
    EXPECT_FLOAT_EQ(a, 3.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"middle", "done"}));
    EXPECT_EQ(Tweens::Count(), 0);
}

TEST_F(Fixture, TransformTweenStopsWithItsObject) {
    auto object = engine::GameObject::Create("moved");
    auto tween = LocalMoveX(object->GetTransform(), 4, 1);
    tween->SetEase(Ease::Linear);
    runtime.Tick();
    EXPECT_FLOAT_EQ(object->GetTransform().LocalPosition().x, 1);
    EXPECT_TRUE(Tweens::IsTweeningTarget(&object->GetTransform()));
    engine::Object::DestroyImmediate(object.Get());
    // Longer than the 0.75 s that were left, so a tween that kept running would have completed by
    // now.
    runtime.Tick(8);
    EXPECT_FALSE(tween->IsComplete());
    EXPECT_EQ(Tweens::Count(), 0);
}

TEST(TweenRegistryTest, ANewRuntimeStartsWithoutTweens) {
    float v = 0;
    {
        testing::TestRuntime first;
        // Ten seconds long, so it is still running when the first runtime ends.
        To<float>([&] { return v; }, [&](const float& x) { v = x; }, 1, 10);
        EXPECT_EQ(Tweens::Count(), 1);
    }
    testing::TestRuntime second;
    // The first runtime's token is gone, so the count is 0 before anything is added to the second.
    EXPECT_EQ(Tweens::Count(), 0);
    second.Tick();
    EXPECT_EQ(v, 0);
}

}  // namespace
}  // namespace korvan::tween
