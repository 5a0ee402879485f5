/*
 * Checks the time-based rx operators against a scheduler stepped by hand, so no test waits for
 * real time. A test subscribes a Recorder to an operator, then alternates between pushing values
 * into a Subject and stepping frames, and compares what the Recorder holds at chosen moments. No
 * operator is handed the scheduler; it is a fixture member, so it exists before a test body
 * subscribes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/rx/ManualFrameScheduler.h"
#include "platform/rx/Subject.h"
#include "platform/rx/TimeOperators.h"
#include "platform/rx/tests/Recorder.h"

using namespace korvan;
using namespace korvan::rx;
using korvan::rx::testing::Recorder;

namespace {

// Frames of 0.25 s: sums of quarters are exact, so due times are met in a known frame.
class TimeOperators : public ::testing::Test {
protected:
    // Four steps make one second, so Frames(2) ends exactly on a 0.5 s due time.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) scheduler.Step(0.25);
    }
    // Each test gets its own fixture, so time starts over; the member also outlives the recorders
    // and subjects local to a test body.
    ManualFrameScheduler scheduler;
};

}  // namespace

TEST_F(TimeOperators, TimerFiresAtTheFirstFrameThatReachesItsDueTime) {
    Recorder<int64_t> recorder;
    recorder.SubscribeTo(Timer(1.0));
    // Three frames reach 0.75 s; the fourth lands on 1.0 exactly, which must already count as due.
    Frames(3);
    EXPECT_TRUE(recorder.values.empty());
    Frames(1);
    EXPECT_EQ(recorder.values, (std::vector<int64_t>{0}));
    EXPECT_EQ(recorder.completions, 1);
}

TEST_F(TimeOperators, TimerOfZeroWaitsForTheNextFrame) {
    Recorder<int64_t> recorder;
    recorder.SubscribeTo(Timer(0));
    // Nothing may arrive inside the subscribe call, even with no time to wait.
    EXPECT_TRUE(recorder.values.empty());
    Frames(1);
    EXPECT_EQ(recorder.values.size(), 1u);
}

TEST_F(TimeOperators, IntervalCountsPeriodsAndStopsWhenDisposed) {
    Recorder<int64_t> recorder;
    auto subscription = recorder.SubscribeTo(Interval(0.5));
    Frames(4);
    EXPECT_EQ(recorder.values, (std::vector<int64_t>{0, 1}));
    subscription->Dispose();
    // Another second would bring the values 2 and 3 if the subscription were still alive.
    Frames(4);
    EXPECT_EQ(recorder.values.size(), 2u);
}

TEST_F(TimeOperators, PeriodicTimerSkipsPeriodsALongFrameSpans) {
    Recorder<int64_t> recorder;
    recorder.SubscribeTo(Timer(0.25, 0.25));
    scheduler.Step(1.0);  // spans four periods: one value
    EXPECT_EQ(recorder.values, (std::vector<int64_t>{0}));
    // The value is 1 and not 4: the number counts values sent, so skipped periods leave no gap.
    Frames(1);
    EXPECT_EQ(recorder.values, (std::vector<int64_t>{0, 1}));
}

TEST_F(TimeOperators, ScaledClockStopsWhilePausedUnscaledDoesNot) {
    Recorder<int64_t> scaled, unscaled;
    scaled.SubscribeTo(Timer(0.5));
    unscaled.SubscribeTo(Timer(0.5, Clock::Unscaled));
    // Set after both subscriptions, so the pause has to act on timers already running.
    scheduler.SetTimeScale(0);
    Frames(4);
    EXPECT_TRUE(scaled.values.empty());
    EXPECT_EQ(unscaled.values.size(), 1u);
    scheduler.SetTimeScale(1);
    // The paused second counted for nothing, so the scaled timer still needs its full 0.5 s.
    Frames(2);
    EXPECT_EQ(scaled.values.size(), 1u);
}

TEST_F(TimeOperators, DelayShiftsValuesAndCompletionButNotErrors) {
    Subject<int> subject;
    Recorder<int> recorder;
    recorder.SubscribeTo(subject.Delay(0.5));
    subject.OnNext(1);
    // 1 is due at 0.5 s; 2 and the completion, sent at 0.25 s, are due at 0.75 s.
    Frames(1);
    subject.OnNext(2);
    subject.OnCompleted();
    Frames(1);
    EXPECT_EQ(recorder.values, (std::vector<int>{1}));
    EXPECT_EQ(recorder.completions, 0);
    Frames(1);
    EXPECT_EQ(recorder.values, (std::vector<int>{1, 2}));
    EXPECT_EQ(recorder.completions, 1);

    Subject<int> failing;
    Recorder<int> failed;
    failed.SubscribeTo(failing.Delay(0.5));
    failing.OnNext(1);
    failing.OnError(std::make_exception_ptr(std::runtime_error("now")));
    EXPECT_EQ(failed.Error(), "now");
    // Runs well past the 0.5 s at which 1 was due: the error also discards values still waiting.
    Frames(4);
    EXPECT_TRUE(failed.values.empty());
}

TEST_F(TimeOperators, DisposingADelayDropsWhatIsPending) {
    Subject<int> subject;
    Recorder<int> recorder;
    auto subscription = recorder.SubscribeTo(subject.Delay(0.25));
    subject.OnNext(1);
    subscription->Dispose();
    Frames(2);
    EXPECT_TRUE(recorder.values.empty());
    // Disposing must reach through the operator to the source, too.
    EXPECT_FALSE(subject.HasObservers());
}

TEST_F(TimeOperators, TimeoutCountsFromSubscriptionAndBetweenValues) {
    Subject<int> subject;
    Recorder<int> recorder;
    recorder.SubscribeTo(subject.Timeout(1.0));
    Frames(3);
    subject.OnNext(1);  // restarts the wait
    // This ends at 1.5 s, past the first limit of 1.0 s but only 0.75 s after the value; one more
    // frame completes the wait.
    Frames(3);
    EXPECT_FALSE(recorder.Ended());
    Frames(1);
    EXPECT_EQ(recorder.values, (std::vector<int>{1}));
    EXPECT_EQ(recorder.Error(), "the operation has timed out");
    EXPECT_THROW(std::rethrow_exception(recorder.errors.front()), TimeoutException);
    EXPECT_FALSE(subject.HasObservers());
}

TEST_F(TimeOperators, TimeoutDoesNotFireAfterCompletion) {
    Subject<int> subject;
    Recorder<int> recorder;
    recorder.SubscribeTo(subject.Timeout(0.25));
    subject.OnCompleted();
    Frames(4);
    EXPECT_EQ(recorder.completions, 1);
    EXPECT_TRUE(recorder.errors.empty());
}

TEST_F(TimeOperators, ThrottlePassesAValueOnlyAfterAQuietPeriod) {
    Subject<int> subject;
    Recorder<int> recorder;
    recorder.SubscribeTo(subject.Throttle(0.5));
    subject.OnNext(1);
    Frames(1);
    subject.OnNext(2);
    // At 0.5 s the value 1 would be due, but 2 replaced it at 0.25 s and moved the due time to
    // 0.75 s.
    Frames(1);
    EXPECT_TRUE(recorder.values.empty());
    Frames(1);
    EXPECT_EQ(recorder.values, (std::vector<int>{2}));
    subject.OnNext(3);
    subject.OnCompleted();  // a held value passes before the completion
    EXPECT_EQ(recorder.values, (std::vector<int>{2, 3}));
    EXPECT_EQ(recorder.completions, 1);
}

TEST_F(TimeOperators, ThrottleFirstDropsValuesForTheWindow) {
    Subject<int> subject;
    Recorder<int> recorder;
    recorder.SubscribeTo(subject.ThrottleFirst(0.5));
    subject.OnNext(1);
    subject.OnNext(2);
    Frames(1);
    subject.OnNext(3);
    Frames(1);
    // The window opened by 1 ends at 0.5 s, and a value sent after that frame is outside it.
    subject.OnNext(4);
    EXPECT_EQ(recorder.values, (std::vector<int>{1, 4}));
}

TEST_F(TimeOperators, ThrottleLatestPassesTheFirstAndTheLatestOfEachWindow) {
    Subject<int> subject;
    Recorder<int> recorder;
    auto subscription = recorder.SubscribeTo(subject.ThrottleLatest(0.5));
    subject.OnNext(1);  // passes, opens a window
    subject.OnNext(2);
    subject.OnNext(3);  // only the latest is held
    EXPECT_EQ(recorder.values, (std::vector<int>{1}));
    Frames(2);          // window ends: 3 passes and opens the next window
    EXPECT_EQ(recorder.values, (std::vector<int>{1, 3}));
    Frames(2);          // a window with nothing held closes quietly
    subject.OnNext(4);  // no window open: passes at once
    EXPECT_EQ(recorder.values, (std::vector<int>{1, 3, 4}));
    subscription->Dispose();
}

TEST_F(TimeOperators, SampleEmitsTheLatestValueOncePerPeriod) {
    Subject<int> subject;
    Recorder<int> recorder;
    recorder.SubscribeTo(subject.Sample(0.5));
    subject.OnNext(1);
    subject.OnNext(2);
    Frames(2);
    EXPECT_EQ(recorder.values, (std::vector<int>{2}));
    Frames(2);  // nothing new: nothing sampled
    EXPECT_EQ(recorder.values, (std::vector<int>{2}));
    // Sent at 1.0 s, it waits for the sample at 1.5 s.
    subject.OnNext(3);
    Frames(2);
    EXPECT_EQ(recorder.values, (std::vector<int>{2, 3}));
}
