/*
 * Checks the operators that tie streams to frames: frame sources, delays, throttling, sampling,
 * batching, delivery on the main thread and polling for changes. A manual scheduler stands in for
 * the game loop, and each step runs one frame through its phases: fixed update, update, late
 * update, end of frame. Tests send values between frames or from inside a chosen phase, because
 * the phase decides whether a value still counts for the current frame. A recorder then shows what
 * had arrived after each step.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/rx/FrameOperators.h"
#include "platform/rx/ManualFrameScheduler.h"
#include "platform/rx/Subject.h"
#include "platform/rx/tests/Recorder.h"

using namespace korvan;
using namespace korvan::rx;
using korvan::rx::testing::Recorder;

namespace {

// The scheduler is a fixture member, so it exists before a test body subscribes and outlives the
// locals of that body.
class FrameOperators : public ::testing::Test {
protected:
    void Frames(int count) {
        for (int i = 0; i < count; ++i) scheduler.Step();
    }
    // Sends `value` from inside `phase` of the next frame.
    void SendDuring(FramePhase phase, Subject<int>& subject, int value) {
        // The callback has to dispose its own registration, but that handle exists only once
        // OnFrame has returned. The shared slot lets the callback find it later.
        auto hook = std::make_shared<DisposablePtr>();
        *hook = scheduler.OnFrame(phase, [hook, subject, value] {
            (*hook)->Dispose();
            // Sent after the hook has disposed itself, so the value goes out in one frame only.
            // The lambda holds a copy of the Subject, and the tests rely on that copy reaching the
            // same subscribers.
            subject.OnNext(value);
        });
    }
    ManualFrameScheduler scheduler;
};

}  // namespace

TEST_F(FrameOperators, FrameSourcesRunInTheirPhaseFromTheNextFrame) {
    std::vector<std::string> log;
    // The name is captured by value because the returned callback outlives this call. Each source
    // passes its own frame number, which starts at 0.
    auto record = [&](const char* name) { return [&log, name](int64_t n) { log.push_back(name + std::to_string(n)); }; };
    (void)EveryEndOfFrame().Subscribe(record("end"));
    (void)EveryLateUpdate().Subscribe(record("late"));
    (void)EveryUpdate().Subscribe(record("update"));
    (void)EveryFixedUpdate().Subscribe(record("fixed"));
    // Subscribing alone emits nothing. The subscriptions above are made in reverse phase order, so
    // the expected log can only come from the phases and not from the order of subscribing.
    EXPECT_TRUE(log.empty());
    Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"fixed0", "update0", "late0", "end0", "fixed1", "update1", "late1", "end1"}));
}

TEST_F(FrameOperators, NextFrameDelayFrameAndTimerFrame) {
    Recorder<Unit> next, delayed, immediate;
    Recorder<int64_t> timer, periodic;
    next.SubscribeTo(NextFrame());
    delayed.SubscribeTo(DelayFrame(3));
    // A delay of zero frames completes during Subscribe, before any step.
    immediate.SubscribeTo(DelayFrame(0));
    timer.SubscribeTo(TimerFrame(2));
    // First due after 1 frame, then every 2 frames: 0 arrives in frame 1, nothing in frame 2, and
    // 1 in frame 3.
    periodic.SubscribeTo(TimerFrame(1, 2));
    EXPECT_EQ(immediate.completions, 1);
    EXPECT_FALSE(next.Ended());

    Frames(1);
    EXPECT_EQ(next.completions, 1);
    EXPECT_EQ(periodic.values, (std::vector<int64_t>{0}));
    Frames(1);
    EXPECT_EQ(timer.values, (std::vector<int64_t>{0}));
    EXPECT_FALSE(delayed.Ended());
    Frames(1);
    EXPECT_EQ(delayed.completions, 1);
    EXPECT_EQ(periodic.values, (std::vector<int64_t>{0, 1}));
    EXPECT_THROW(DelayFrame(-1), std::invalid_argument);
}

TEST_F(FrameOperators, AFrameWaitStartedInAnEarlierPhaseStillWaitsForTheNextFrame) {
    Recorder<Unit> recorder;
    auto hook = std::make_shared<DisposablePtr>();
    *hook = scheduler.OnFrame(FramePhase::FixedUpdate, [&, hook] {
        (*hook)->Dispose();
        // Subscribes in FixedUpdate, with the Update phase of the same frame still to come. That
        // Update must not count as the next frame, so completion waits for the second step.
        recorder.SubscribeTo(NextFrame(FramePhase::Update));
    });
    Frames(1);
    EXPECT_FALSE(recorder.Ended());
    Frames(1);
    EXPECT_EQ(recorder.completions, 1);
}

TEST_F(FrameOperators, DelayFrameOnAStreamKeepsOrderAndDelaysCompletion) {
    Subject<int> subject;
    Recorder<int> recorder;
    recorder.SubscribeTo(subject.DelayFrame(2));
    subject.OnNext(1);
    Frames(1);
    // Each value has its own two-frame wait. 1 was sent before frame 1 and leaves in frame 2,
    // while 2 was sent after frame 1 and leaves in frame 3. Completion waits behind 2, otherwise
    // the stream would end before its last value.
    subject.OnNext(2);
    subject.OnCompleted();
    Frames(1);
    EXPECT_EQ(recorder.values, (std::vector<int>{1}));
    Frames(1);
    EXPECT_EQ(recorder.values, (std::vector<int>{1, 2}));
    EXPECT_EQ(recorder.completions, 1);
}

TEST_F(FrameOperators, ThrottleFramePassesAFrameAfterTheLastChange) {
    Subject<int> subject;
    Recorder<int> recorder;
    recorder.SubscribeTo(subject.ThrottleFrame(1));
    subject.OnNext(1);
    subject.OnNext(2);
    Frames(1);
    EXPECT_EQ(recorder.values, (std::vector<int>{2}));

    SendDuring(FramePhase::Update, subject, 3);
    Frames(1);
    EXPECT_EQ(recorder.values, (std::vector<int>{2}));  // not in the frame it changed
    Frames(1);
    EXPECT_EQ(recorder.values, (std::vector<int>{2, 3}));

    // 5 is already waiting when the frame begins, but 6 replaces it, so 5 is never delivered and 6
    // comes out one frame later.
    subject.OnNext(5);
    SendDuring(FramePhase::FixedUpdate, subject, 6);  // a change early in the next frame restarts the wait
    Frames(1);
    EXPECT_EQ(recorder.values, (std::vector<int>{2, 3}));
    Frames(1);
    EXPECT_EQ(recorder.values, (std::vector<int>{2, 3, 6}));
}

TEST_F(FrameOperators, SampleFrameEmitsAtMostOncePerFrameTheLatestValue) {
    Subject<int> subject;
    Recorder<int> recorder;
    recorder.SubscribeTo(subject.SampleFrame());
    subject.OnNext(1);
    subject.OnNext(2);
    Frames(1);
    EXPECT_EQ(recorder.values, (std::vector<int>{2}));
    Frames(1);  // nothing new
    EXPECT_EQ(recorder.values, (std::vector<int>{2}));
    // 3 arrives before this frame's sample and is taken at once. 4 arrives after it and is kept
    // for the following frame instead of being lost.
    SendDuring(FramePhase::FixedUpdate, subject, 3);
    SendDuring(FramePhase::LateUpdate, subject, 4);  // after this frame's sample
    Frames(1);
    EXPECT_EQ(recorder.values, (std::vector<int>{2, 3}));
    Frames(1);
    EXPECT_EQ(recorder.values, (std::vector<int>{2, 3, 4}));
}

TEST_F(FrameOperators, SampleFrameDisposedBeforeTheFrameSamplesNothing) {
    Subject<int> subject;
    Recorder<int> recorder;
    auto subscription = recorder.SubscribeTo(subject.SampleFrame());
    subject.OnNext(1);
    subscription->Dispose();
    Frames(2);
    EXPECT_TRUE(recorder.values.empty());
    // Disposal must also release the upstream subscription, not just silence the output.
    EXPECT_FALSE(subject.HasObservers());
}

TEST_F(FrameOperators, BatchFrameGathersAFramesValuesAtItsEnd) {
    Subject<int> subject;
    Recorder<std::vector<int>> recorder;
    recorder.SubscribeTo(subject.BatchFrame());
    // A frame without values must not produce an empty batch, since the expected list starts with
    // {1, 2}.
    Frames(1);
    SendDuring(FramePhase::Update, subject, 1);
    SendDuring(FramePhase::LateUpdate, subject, 2);
    Frames(1);
    EXPECT_EQ(recorder.values, (std::vector<std::vector<int>>{{1, 2}}));
    subject.OnNext(3);
    subject.OnCompleted();  // a pending batch goes out first
    EXPECT_EQ(recorder.values, (std::vector<std::vector<int>>{{1, 2}, {3}}));
    EXPECT_EQ(recorder.completions, 1);
}

TEST_F(FrameOperators, ObserveOnMainThreadDeliversAtTheNextFrame) {
    Subject<int> subject;
    Recorder<int> every, latest;
    every.SubscribeTo(subject.ObserveOnMainThread());
    // This mode keeps just the newest waiting value, so it delivers 2 where the default mode
    // delivers 1 and 2. Completion arrives in the same frame in both modes.
    latest.SubscribeTo(subject.ObserveOnMainThread(MainThreadDelivery::Latest));
    subject.OnNext(1);
    subject.OnNext(2);
    subject.OnCompleted();
    EXPECT_TRUE(every.values.empty());
    Frames(1);
    EXPECT_EQ(every.values, (std::vector<int>{1, 2}));
    EXPECT_EQ(latest.values, (std::vector<int>{2}));
    EXPECT_EQ(every.completions, 1);
    EXPECT_EQ(latest.completions, 1);
}

TEST_F(FrameOperators, ObserveOnMainThreadTakesValuesFromAnotherThread) {
    Subject<int> subject;
    Recorder<int> recorder;
    const auto mainThread = std::this_thread::get_id();
    bool onMainThread = true;
    auto subscription = subject.ObserveOnMainThread(MainThreadDelivery::Latest).Subscribe([&](int value) {
        // Stays false once a delivery has come on another thread, so a later correct one cannot
        // hide it.
        onMainThread = onMainThread && std::this_thread::get_id() == mainThread;
        recorder.values.push_back(value);
    });
    std::thread worker([&] {
        for (int i = 1; i <= 100; ++i) subject.OnNext(i);
    });
    // Joining before the step guarantees that all 100 values were sent, which makes 100 the single
    // expected result.
    worker.join();
    Frames(1);
    EXPECT_EQ(recorder.values, (std::vector<int>{100}));
    EXPECT_TRUE(onMainThread);
    subscription->Dispose();
}

TEST_F(FrameOperators, ObserveOnMainThreadDisposedBeforeTheFrameDeliversNothing) {
    Subject<int> subject;
    Recorder<int> recorder;
    auto subscription = recorder.SubscribeTo(subject.ObserveOnMainThread());
    subject.OnNext(1);
    subscription->Dispose();
    Frames(1);
    EXPECT_TRUE(recorder.values.empty());
}

// Changes are seen only at polling time. The value 2 is overwritten before a frame reads it and is
// never reported, and writing 3 again is no change. The reads add up to 1 on subscribing plus 3
// frames = 4, and disposal stops the polling at 4.
TEST_F(FrameOperators, ObserveEveryValueChangedPollsOncePerFrame) {
    int value = 1;
    int reads = 0;
    Recorder<int> recorder;
    auto subscription = recorder.SubscribeTo(ObserveEveryValueChanged([&] {
        ++reads;
        return value;
    }));
    EXPECT_EQ(recorder.values, (std::vector<int>{1}));  // the current value at once
    value = 2;
    value = 3;
    Frames(1);
    Frames(1);
    value = 3;
    Frames(1);
    EXPECT_EQ(recorder.values, (std::vector<int>{1, 3}));
    EXPECT_EQ(reads, 4);
    subscription->Dispose();
    Frames(1);
    EXPECT_EQ(reads, 4);
}

TEST_F(FrameOperators, ObserveEveryValueChangedOfATargetCompletesWhenItIsGone) {
    struct Target {
        int size = 1;
    };
    auto target = std::make_shared<Target>();
    Recorder<int> recorder;
    // Only a weak pointer is handed over, so the stream does not keep the target alive and the
    // reset below really destroys it.
    recorder.SubscribeTo(ObserveEveryValueChanged(std::weak_ptr(target), [](Target& t) { return t.size; }));
    target->size = 5;
    Frames(1);
    target.reset();
    Frames(1);
    EXPECT_EQ(recorder.values, (std::vector<int>{1, 5}));
    EXPECT_EQ(recorder.completions, 1);
}
