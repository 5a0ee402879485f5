#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/rx/AsyncSubject.h"
#include "platform/rx/BehaviorSubject.h"
#include "platform/rx/ReplaySubject.h"
#include "platform/rx/Subject.h"
#include "platform/rx/tests/Recorder.h"

using namespace korvan;
using namespace korvan::rx;
using korvan::rx::testing::Recorder;

namespace {
std::exception_ptr Failure(const char* message) { return std::make_exception_ptr(std::runtime_error(message)); }
}  // namespace

TEST(Subject, DeliversInSubscriptionOrderAndGivesLateSubscribersTheEnd) {
    Subject<int> subject;
    std::vector<int> order;
    auto ignoreError = [](std::exception_ptr) {};
    (void)subject.Subscribe([&](int) { order.push_back(1); }, ignoreError);
    (void)subject.Subscribe([&](int) { order.push_back(2); }, ignoreError);
    subject.OnNext(0);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));

    subject.OnError(Failure("broken"));
    subject.OnNext(1);  // ignored after the end
    Recorder<int> late;
    late.SubscribeTo(subject);
    EXPECT_TRUE(late.values.empty());
    EXPECT_EQ(late.Error(), "broken");
    EXPECT_FALSE(subject.HasObservers());
}

TEST(Subject, CopiesShareTheSubjectAndDisposeReleasesSilently) {
    Subject<int> subject;
    Subject<int> copy = subject;
    Recorder<int> recorder;
    recorder.SubscribeTo(copy);
    subject.OnNext(3);
    subject.Dispose();
    subject.OnNext(4);
    EXPECT_EQ(recorder.values, (std::vector<int>{3}));
    EXPECT_FALSE(recorder.Ended());
}

TEST(Subject, AsObserverFeedsItFromAnotherStream) {
    Subject<int> from, to;
    Recorder<int> recorder;
    recorder.SubscribeTo(to);
    (void)from.Subscribe(to.AsObserver());
    from.OnNext(8);
    from.OnCompleted();
    EXPECT_EQ(recorder.values, (std::vector<int>{8}));
    EXPECT_EQ(recorder.completions, 1);
}

TEST(BehaviorSubject, NewSubscriberGetsTheLatestValueThenEveryValue) {
    BehaviorSubject<int> subject(1);
    Recorder<int> early;
    early.SubscribeTo(subject);
    subject.OnNext(2);
    subject.OnNext(2);
    Recorder<int> late;
    late.SubscribeTo(subject);
    EXPECT_EQ(early.values, (std::vector<int>{1, 2, 2}));
    EXPECT_EQ(late.values, (std::vector<int>{2}));
    EXPECT_EQ(subject.Value(), 2);
}

TEST(ReplaySubject, ReplaysItsBufferThenTheEnd) {
    struct Case {
        size_t buffer;
        std::vector<int> expected;
    };
    for (const auto& c : {Case{1, {3}}, Case{ReplaySubject<int>::Unbounded, {1, 2, 3}}}) {
        SCOPED_TRACE(c.buffer);
        ReplaySubject<int> subject(c.buffer);
        for (int v : {1, 2, 3}) subject.OnNext(v);
        Recorder<int> live;
        live.SubscribeTo(subject);
        EXPECT_EQ(live.values, c.expected);

        subject.OnCompleted();
        Recorder<int> late;
        late.SubscribeTo(subject);
        EXPECT_EQ(late.values, c.expected);
        EXPECT_EQ(late.completions, 1);
    }
}

TEST(ReplaySubject, ValuesPushedDuringTheReplayKeepTheirOrder) {
    ReplaySubject<int> subject;
    subject.OnNext(1);
    subject.OnNext(2);
    std::vector<int> seen;
    (void)subject.Subscribe([&](int v) {
        seen.push_back(v);
        if (v == 1) subject.OnNext(3);
    });
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    subject.OnNext(4);
    EXPECT_EQ(seen.back(), 4);
    EXPECT_EQ(seen.size(), 4u);
}

TEST(ReplaySubject, ASubscriberThatDisposesItDuringTheReplayHearsNoMoreValues) {
    ReplaySubject<int> subject;
    for (int v : {1, 2, 3}) subject.OnNext(v);
    std::vector<int> seen;
    int completions = 0;
    (void)subject.Subscribe(
        [&](int v) {
            seen.push_back(v);
            subject.Dispose();
        },
        nullptr, [&] { ++completions; });
    EXPECT_EQ(seen, (std::vector<int>{1}));
    EXPECT_EQ(completions, 1);
}

TEST(AsyncSubject, ReplaysItsOneOutcomeToEverySubscriber) {
    AsyncSubject<int> subject;
    Recorder<int> early;
    early.SubscribeTo(subject);
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_TRUE(early.values.empty());  // nothing before completion
    subject.OnCompleted();
    Recorder<int> late;
    late.SubscribeTo(subject);
    for (auto* recorder : {&early, &late}) {
        EXPECT_EQ(recorder->values, (std::vector<int>{2}));
        EXPECT_EQ(recorder->completions, 1);
    }
    EXPECT_TRUE(subject.HasValue());

    AsyncSubject<int> failed;
    failed.OnNext(1);
    failed.OnError(Failure("download failed"));
    Recorder<int> afterError;
    afterError.SubscribeTo(failed);
    EXPECT_TRUE(afterError.values.empty());
    EXPECT_EQ(afterError.Error(), "download failed");
}

TEST(AsyncSubject, CompletingWithoutAValueOnlyCompletes) {
    AsyncSubject<int> subject;
    subject.OnCompleted();
    Recorder<int> recorder;
    recorder.SubscribeTo(subject);
    EXPECT_TRUE(recorder.values.empty());
    EXPECT_EQ(recorder.completions, 1);
    EXPECT_FALSE(subject.HasValue());
}
