/*
 * Runs coroutines as streams and checks when they resume and how their end, exception or disposal
 * reaches the subscriber. The fixture steps a frame scheduler by hand, which the routines read
 * through MainThread(), so frame and time waits end at known steps. Waits on a stream are resumed
 * by the Subject's own signal, without a frame. A routine that runs to its end gives one Unit and
 * then completes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/Coroutine.h"
#include "platform/rx/Creation.h"
#include "platform/rx/ManualFrameScheduler.h"
#include "platform/rx/Subject.h"
#include "platform/rx/tests/Recorder.h"

using namespace korvan;
using namespace korvan::rx;
using korvan::rx::testing::Recorder;

namespace {

class Coroutines : public ::testing::Test {
protected:
    // The default step of 0.25 is exact in binary, so four steps add up to exactly one second.
    void Frames(int count, double deltaTime = 0.25) {
        for (int i = 0; i < count; ++i) scheduler.Step(deltaTime);
    }
    ManualFrameScheduler scheduler;
};

// The coroutine copies the pointer, not the vector, so the vector must outlive the routine.
Coroutine CountFrames(std::vector<int64_t>* frames, int count) {
    for (int i = 0; i < count; ++i) {
        co_await WaitNextFrame();
        frames->push_back(MainThread().FrameCount());
    }
}

// Flags its destruction, so a test can see that the routine's locals were destroyed.
struct Witness {
    // Shared with the test, so the flag can still be read once the routine and this object are
    // gone.
    std::shared_ptr<bool> destroyed;
    ~Witness() { *destroyed = true; }
};

}  // namespace

TEST_F(Coroutines, RunsUpToItsFirstWaitAtSubscriptionThenOneStepPerFrame) {
    std::vector<int64_t> frames;
    Recorder<Unit> recorder;
    recorder.SubscribeTo(FromCoroutine([&frames] { return CountFrames(&frames, 3); }));
    // Subscribing ran the routine to its first wait, which stands before the first push_back.
    EXPECT_TRUE(frames.empty());
    Frames(2);
    EXPECT_EQ(frames, (std::vector<int64_t>{1, 2}));
    EXPECT_FALSE(recorder.Ended());
    // The third resumption records its frame and leaves the loop, so the routine's end is reported
    // in this same frame.
    Frames(1);
    EXPECT_EQ(recorder.values.size(), 1u);
    EXPECT_EQ(recorder.completions, 1);
}

TEST_F(Coroutines, WaitsFramesAndSecondsOnTheScaledClock) {
    std::vector<std::string> log;
    // A lambda coroutine reaches its captures through the closure, not its own frame, so the
    // closure must live as long as the routine runs.
    auto routine = [&log]() -> Coroutine {
        co_await WaitFrames(2);
        log.push_back("frames " + std::to_string(MainThread().FrameCount()));
        co_await WaitSeconds(1.0);
        log.push_back("seconds " + std::to_string(MainThread().Time()));
    };
    (void)FromCoroutine(routine).Subscribe();
    // Two steps put the clock at 0.5 when the one-second wait begins, so that wait is due at 1.5.
    Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"frames 2"}));
    scheduler.SetTimeScale(0);
    Frames(8);
    EXPECT_EQ(log.size(), 1u);  // paused time does not count
    scheduler.SetTimeScale(1);
    // The clock stood at 0.5 through the eight paused frames; four steps of 0.25 now bring it to
    // 1.5.
    Frames(4);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1], "seconds " + std::to_string(1.5));
}

TEST_F(Coroutines, AwaitsAStreamsFirstValueAndItsCompletion) {
    Subject<int> answers;
    Subject<Unit> done;
    std::vector<int> got;
    auto routine = [&]() -> Coroutine {
        got.push_back(co_await WaitFirst(answers));
        co_await WaitCompletion(done);
        got.push_back(-1);
    };
    Recorder<Unit> recorder;
    recorder.SubscribeTo(FromCoroutine(routine));
    // Resumes the routine within this call; it stores 7 and moves on to wait for done, so nobody
    // hears the 8.
    answers.OnNext(7);
    answers.OnNext(8);  // only the first value is taken
    EXPECT_FALSE(answers.HasObservers());
    // A value does not satisfy WaitCompletion; the routine stays suspended until done completes.
    done.OnNext(Unit{});
    EXPECT_EQ(got, (std::vector<int>{7}));
    done.OnCompleted();
    EXPECT_EQ(got, (std::vector<int>{7, -1}));
    EXPECT_EQ(recorder.completions, 1);
}

TEST_F(Coroutines, AStreamThatAlreadyHasItsValueDoesNotSuspend) {
    int got = 0;
    // Return gives its value during the subscription, so the routine finishes inside SubscribeTo
    // with no frame step.
    auto routine = [&got]() -> Coroutine { got = co_await WaitFirst(Return(5)); };
    Recorder<Unit> recorder;
    recorder.SubscribeTo(FromCoroutine(routine));
    EXPECT_EQ(got, 5);
    EXPECT_EQ(recorder.completions, 1);
}

TEST_F(Coroutines, StreamErrorsAreRethrownInsideAndCanBeCaught) {
    Subject<int> source;
    std::string caught;
    auto routine = [&]() -> Coroutine {
        try {
            co_await WaitFirst(source);
        } catch (const std::runtime_error& error) {
            caught = error.what();
        }
    };
    Recorder<Unit> recorder;
    recorder.SubscribeTo(FromCoroutine(routine));
    source.OnError(std::make_exception_ptr(std::runtime_error("lost")));
    EXPECT_EQ(caught, "lost");
    // The routine handled the error and ran to its end, so the subscriber sees a normal
    // completion.
    EXPECT_EQ(recorder.completions, 1);
}

TEST_F(Coroutines, AnUncaughtExceptionBecomesTheStreamsError) {
    auto routine = []() -> Coroutine {
        co_await WaitNextFrame();
        throw std::runtime_error("routine failed");
    };
    Recorder<Unit> recorder, empty;
    recorder.SubscribeTo(FromCoroutine(routine));
    // The throw happens during this frame step, after the subscription has returned, and must
    // still arrive as the stream's error.
    Frames(1);
    EXPECT_EQ(recorder.Error(), "routine failed");

    // Empty completes without a value, so WaitFirst has nothing to return and throws; uncaught,
    // that ends the stream with the error.
    auto noValue = []() -> Coroutine { co_await WaitFirst(Empty<int>()); };
    empty.SubscribeTo(FromCoroutine(noValue));
    EXPECT_EQ(empty.Error(), "sequence contains no elements");
}

TEST_F(Coroutines, DisposingDestroysTheRoutineAtItsWaitAndCancelsTheWait) {
    auto destroyed = std::make_shared<bool>(false);
    bool resumed = false;
    Subject<int> source;
    auto routine = [destroyed, &resumed, &source]() -> Coroutine {
        // A local that is alive across the wait: the flag is set when the suspended routine is
        // destroyed, though it never runs on.
        Witness witness{destroyed};
        co_await WaitFirst(source);
        resumed = true;
    };
    Recorder<Unit> recorder;
    auto subscription = recorder.SubscribeTo(FromCoroutine(routine));
    EXPECT_TRUE(source.HasObservers());
    subscription->Dispose();
    EXPECT_TRUE(*destroyed);
    EXPECT_FALSE(source.HasObservers());
    // Neither a late value nor a frame may resume the destroyed routine.
    source.OnNext(1);
    Frames(1);
    EXPECT_FALSE(resumed);
    // Disposal is silent: the subscriber gets neither a completion nor an error.
    EXPECT_FALSE(recorder.Ended());
}

TEST_F(Coroutines, EachSubscriptionRunsAFreshRoutine) {
    int starts = 0;
    auto routine = [&starts]() -> Coroutine {
        ++starts;
        co_await WaitNextFrame();
    };
    auto stream = FromCoroutine(routine);
    CompositeDisposable subscriptions;
    subscriptions.Add(stream.Subscribe());
    subscriptions.Add(stream.Subscribe());
    // The stream calls the function anew for each subscriber, and each routine counts itself
    // before its first wait, so no frame is needed.
    EXPECT_EQ(starts, 2);
}
