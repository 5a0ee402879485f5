/*
 * Covers how a stream recovers from errors, either by switching to another stream with Catch or by
 * subscribing again with Retry. The retry tests mostly use a cold source that counts its
 * subscriptions and fails a set number of times, so the number of attempts can be read directly. A
 * recorder collects the values, completions and errors that reach the subscriber. Tests with a
 * delay create a manual scheduler first and step its clock by hand, which keeps the timing exact.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/Creation.h"
#include "platform/rx/ErrorOperators.h"
#include "platform/rx/ManualFrameScheduler.h"
#include "platform/rx/Subject.h"
#include "platform/rx/tests/Recorder.h"

using namespace korvan;
using namespace korvan::rx;
using korvan::rx::testing::Recorder;

namespace {

// The two types form a chain below runtime_error, so tests can tell a match on a base type from an
// unrelated error such as logic_error.
struct NetworkError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
struct TimeoutError : NetworkError {
    using NetworkError::NetworkError;
};

// A cold source that fails its first `failures` subscriptions with `error`, then yields 42.
struct Flaky {
    // Must stay the first member, followed by failures and error, because the tests fill this
    // struct by position.
    int subscriptions = 0;
    int failures;
    std::exception_ptr error;

    // The returned stream points back to this object, so the object must outlive its
    // subscriptions. Defer runs the lambda once per subscription, which makes the outcome depend
    // on the attempt: with failures = 2, subscriptions 1 and 2 fail and the third yields 42.
    Observable<int> Source() {
        return Defer([this] {
            ++subscriptions;
            return subscriptions <= failures ? Throw<int>(error) : Return(42);
        });
    }
};

}  // namespace

TEST(Catch, ContinuesWithTheHandlersStreamOnAMatchingError) {
    Subject<int> subject;
    Recorder<int> recorder;
    std::string caught;
    recorder.SubscribeTo(subject.Catch<NetworkError>([&](const NetworkError& error) {
        caught = error.what();
        return Return(-1);
    }));
    subject.OnNext(1);
    subject.OnError(std::make_exception_ptr(TimeoutError("slow")));  // derived types match
    EXPECT_EQ(caught, "slow");
    EXPECT_EQ(recorder.values, (std::vector<int>{1, -1}));
    EXPECT_EQ(recorder.completions, 1);
}

TEST(Catch, OtherErrorsPassOnAndAThrowingHandlerFailsTheStream) {
    Recorder<int> unmatched, throwing, untyped;
    unmatched.SubscribeTo(
        Throw<int>(std::logic_error("bug")).Catch<NetworkError>([](const NetworkError&) { return Return(0); }));
    EXPECT_EQ(unmatched.Error(), "bug");

    // The explicit return type is needed because the body only throws and gives the compiler no
    // stream type to deduce.
    throwing.SubscribeTo(Throw<int>(NetworkError("offline")).Catch<NetworkError>([](const NetworkError&) -> Observable<int> {
        throw std::runtime_error("handler failed");
    }));
    EXPECT_EQ(throwing.Error(), "handler failed");

    // Without a type argument the handler matches any error and gets the raw exception_ptr.
    untyped.SubscribeTo(Throw<int>(std::logic_error("any")).Catch([](std::exception_ptr) { return Return(5); }));
    EXPECT_EQ(untyped.values, (std::vector<int>{5}));
}

TEST(Retry, CountIncludesTheFirstAttempt) {
    struct Case {
        int count;
        int failures;
        int expectedSubscriptions;
        bool succeeds;
    };
    // Count is the total number of attempts, not of extra ones. Count 3 with 2 failures succeeds
    // on attempt 3, while 3 failures use up all attempts and the last error goes through. Count 1
    // means no retry at all.
    for (const auto& c : {Case{3, 2, 3, true}, Case{3, 3, 3, false}, Case{3, 5, 3, false}, Case{1, 1, 1, false},
                          Case{3, 0, 1, true}}) {
        SCOPED_TRACE("count " + std::to_string(c.count) + ", failures " + std::to_string(c.failures));
        Flaky flaky{0, c.failures, std::make_exception_ptr(NetworkError("offline"))};
        Recorder<int> recorder;
        recorder.SubscribeTo(flaky.Source().Retry<NetworkError>(c.count));
        EXPECT_EQ(flaky.subscriptions, c.expectedSubscriptions);
        if (c.succeeds) {
            EXPECT_EQ(recorder.values, (std::vector<int>{42}));
            EXPECT_EQ(recorder.completions, 1);
        } else {
            EXPECT_EQ(recorder.Error(), "offline");
        }
    }
}

TEST(Retry, OtherErrorTypesAreNotRetried) {
    Flaky flaky{0, 5, std::make_exception_ptr(std::logic_error("bad request"))};
    Recorder<int> recorder;
    recorder.SubscribeTo(flaky.Source().Retry<NetworkError>(3));
    EXPECT_EQ(flaky.subscriptions, 1);
    EXPECT_EQ(recorder.Error(), "bad request");
}

TEST(Retry, ManySynchronousFailuresDoNotRecurse) {
    // The source fails during Subscribe itself, so an operator that subscribed again from inside
    // its error callback would nest 100000 levels and could overflow the stack.
    Flaky flaky{0, 100000, std::make_exception_ptr(NetworkError("offline"))};
    Recorder<int> recorder;
    recorder.SubscribeTo(flaky.Source().Retry(100000));
    EXPECT_EQ(flaky.subscriptions, 100000);
    EXPECT_EQ(recorder.Error(), "offline");
}

TEST(Retry, InvalidCountIsRefused) { EXPECT_THROW(Return(1).Retry(0), std::invalid_argument); }

// The delay starts anew after each failure. The first retry comes at 0.5 + 0.5 = 1.0 and the
// second at another 0.75 + 0.25 = 1.0. These fractions are exact in binary, so rounding cannot
// push an attempt into a later step.
TEST(Retry, WaitsTheDelayOnTheSteppedClockBeforeEachNewAttempt) {
    ManualFrameScheduler scheduler;
    Flaky flaky{0, 2, std::make_exception_ptr(NetworkError("offline"))};
    Recorder<int> recorder;
    recorder.SubscribeTo(flaky.Source().Retry<NetworkError>(3, 1.0));
    EXPECT_EQ(flaky.subscriptions, 1);

    scheduler.Step(0.5);
    EXPECT_EQ(flaky.subscriptions, 1);
    scheduler.Step(0.5);
    EXPECT_EQ(flaky.subscriptions, 2);
    scheduler.Step(0.75);
    EXPECT_EQ(flaky.subscriptions, 2);
    scheduler.Step(0.25);
    EXPECT_EQ(flaky.subscriptions, 3);
    EXPECT_EQ(recorder.values, (std::vector<int>{42}));
}

TEST(Retry, DisposingDuringTheDelayCancelsTheNextAttempt) {
    ManualFrameScheduler scheduler;
    Flaky flaky{0, 5, std::make_exception_ptr(NetworkError("offline"))};
    Recorder<int> recorder;
    auto subscription = recorder.SubscribeTo(flaky.Source().Retry<NetworkError>(3, 1.0));
    subscription->Dispose();
    // Four seconds would be enough for both remaining attempts if the pending delay had survived
    // the disposal.
    for (int i = 0; i < 4; ++i) scheduler.Step(1.0);
    EXPECT_EQ(flaky.subscriptions, 1);
    EXPECT_FALSE(recorder.Ended());
}

TEST(Retry, UnscaledDelayIgnoresTheTimeScale) {
    ManualFrameScheduler scheduler;
    scheduler.SetTimeScale(0);  // paused
    Flaky scaled{0, 1, std::make_exception_ptr(NetworkError("offline"))};
    Flaky unscaled{0, 1, std::make_exception_ptr(NetworkError("offline"))};
    // Declared after both sources so that it is destroyed before them. The scaled retry is still
    // waiting at the end, and its stream refers to its source object.
    CompositeDisposable subscriptions;
    subscriptions.Add(scaled.Source().Retry(2, 1.0).Subscribe([](int) {}));
    subscriptions.Add(unscaled.Source().Retry(2, 1.0, Clock::Unscaled).Subscribe([](int) {}));
    // One second passes on the unscaled clock but none on the scaled one, so just the unscaled
    // source gets its second attempt.
    scheduler.Step(1.0);
    EXPECT_EQ(scaled.subscriptions, 1);
    EXPECT_EQ(unscaled.subscriptions, 2);
}
