/*
 * Drives the operators that join several streams into one, and those that share one source among
 * several observers. Most tests push signals into Subjects by hand and let a Recorder collect the
 * result, so the expected values follow from the order of the calls alone. Besides the values they
 * pin when the result completes or fails, and use HasObservers to see that a source no longer
 * needed has been let go. The sharing tests also count subscriptions to a wrapped source, because
 * the recorded values alone would not show an extra one.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/Combining.h"
#include "platform/rx/Creation.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Sharing.h"
#include "platform/rx/Subject.h"
#include "platform/rx/tests/Recorder.h"

using namespace korvan;
using namespace korvan::rx;
using korvan::rx::testing::Recorder;

namespace {
// Builds the error without throwing it, as OnError takes an exception_ptr; the tests then compare
// the message text.
std::exception_ptr Failure(const char* message) { return std::make_exception_ptr(std::runtime_error(message)); }
}  // namespace

TEST(Merge, InterleavesAndCompletesWhenAllHave) {
    Subject<int> a, b;
    Recorder<int> recorder;
    recorder.SubscribeTo(a.Merge(b));
    a.OnNext(1);
    b.OnNext(2);
    a.OnCompleted();
    // One source has ended and the other still runs, so 3 must pass and the merge must stay open
    // until b ends too.
    b.OnNext(3);
    EXPECT_EQ(recorder.completions, 0);
    b.OnCompleted();
    EXPECT_EQ(recorder.values, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(recorder.completions, 1);

    // With no sources there is nothing to wait for, so the completion comes during the
    // subscription itself.
    Recorder<int> none;
    none.SubscribeTo(Merge(std::vector<Observable<int>>{}));
    EXPECT_EQ(none.completions, 1);
}

TEST(Merge, TheFirstErrorEndsItAndDropsTheOtherSources) {
    Subject<int> a, b;
    Recorder<int> recorder;
    recorder.SubscribeTo(a.Merge(b));
    a.OnError(Failure("a failed"));
    EXPECT_EQ(recorder.Error(), "a failed");
    // b has sent nothing, so its observer can be gone only because the failed merge dropped it.
    EXPECT_FALSE(b.HasObservers());
}

TEST(CombineLatest, EmitsOnceAllHaveValuesThenOnEveryChange) {
    Subject<int> numbers;
    Subject<std::string> names;
    // The property has a value from the start, so numbers and names alone hold back the first
    // result.
    ReactiveProperty<bool> flag(true);
    Recorder<std::string> recorder;
    CompositeDisposable subscriptions;  // the sources never end
    subscriptions.Add(recorder.SubscribeTo(CombineLatest(numbers, names, flag, [](int n, const std::string& s, bool f) {
        return s + std::to_string(n) + (f ? "!" : "");
    })));
    numbers.OnNext(1);
    // Replaces the 1 before any result exists; that 1 appears in no combination.
    numbers.OnNext(2);
    EXPECT_TRUE(recorder.values.empty());
    // Completes the set and gives "x2!". From here each change emits with the others' latest
    // values: flag gives "x2", then 3 gives "x3".
    names.OnNext("x");
    flag.SetValue(false);
    numbers.OnNext(3);
    EXPECT_EQ(recorder.values, (std::vector<std::string>{"x2!", "x2", "x3"}));
}

TEST(CombineLatest, TupleFormAndMemberForm) {
    Subject<int> a;
    Subject<double> b;
    Recorder<std::tuple<int, double>> tuples;
    Recorder<double> sums;
    CompositeDisposable subscriptions;
    subscriptions.Add(tuples.SubscribeTo(CombineLatest(a, b)));
    subscriptions.Add(sums.SubscribeTo(a.CombineLatest(b, [](int x, double y) { return x + y; })));
    a.OnNext(1);
    b.OnNext(0.5);
    // The 1 alone gives nothing, so each form emits once, at b's value. 0.5 and 1.5 are exact in
    // binary, so comparing doubles for equality holds.
    EXPECT_EQ(tuples.values, (std::vector<std::tuple<int, double>>{{1, 0.5}}));
    EXPECT_EQ(sums.values, (std::vector<double>{1.5}));
}

TEST(CombineLatest, CompletionRules) {
    {
        SCOPED_TRACE("all sources completed");
        Subject<int> a, b;
        Recorder<std::tuple<int, int>> recorder;
        recorder.SubscribeTo(CombineLatest(a, b));
        a.OnNext(1);
        b.OnNext(2);
        a.OnCompleted();
        b.OnNext(3);  // a's last value still combines
        EXPECT_EQ(recorder.completions, 0);
        b.OnCompleted();
        // The pairs are {1, 2} and {1, 3}: the completion of a stops neither the use of its last
        // value nor the stream.
        EXPECT_EQ(recorder.values.size(), 2u);
        EXPECT_EQ(recorder.completions, 1);
    }
    {
        SCOPED_TRACE("a source completed without a value");
        Subject<int> a, b;
        Recorder<std::tuple<int, int>> recorder;
        recorder.SubscribeTo(CombineLatest(a, b));
        a.OnNext(1);
        // b can no longer supply a value, so no pair can ever form. The result ends now instead of
        // waiting for a, and a is released.
        b.OnCompleted();
        EXPECT_EQ(recorder.completions, 1);
        EXPECT_FALSE(a.HasObservers());
    }
}

TEST(CombineLatest, VectorFormInSourceOrderAndOfNone) {
    std::vector<Subject<int>> subjects(3);
    std::vector<Observable<int>> sources(subjects.begin(), subjects.end());
    Recorder<std::vector<int>> recorder;
    recorder.SubscribeTo(CombineLatest(sources));
    // The values arrive as 3, 1, 2 but come out as {1, 2, 3}: a value's place follows its source's
    // index, not its arrival.
    subjects[2].OnNext(3);
    subjects[0].OnNext(1);
    EXPECT_TRUE(recorder.values.empty());
    subjects[1].OnNext(2);
    EXPECT_EQ(recorder.values, (std::vector<std::vector<int>>{{1, 2, 3}}));

    Recorder<std::vector<int>> none;
    none.SubscribeTo(CombineLatest(std::vector<Observable<int>>{}));
    // The expected list holds one element, an empty vector: combining no sources emits once and
    // then completes.
    EXPECT_EQ(none.values, (std::vector<std::vector<int>>{{}}));
    EXPECT_EQ(none.completions, 1);
}

TEST(Switch, FollowsOnlyTheLatestInnerStream) {
    Subject<Observable<int>> outer;
    Subject<int> first, second;
    Recorder<int> recorder;
    recorder.SubscribeTo(outer.Switch());
    outer.OnNext(first);
    first.OnNext(1);
    // The switch must unsubscribe from first, which is still running; otherwise the 2 sent next
    // would reach the recorder.
    outer.OnNext(second);
    EXPECT_FALSE(first.HasObservers());
    first.OnNext(2);
    second.OnNext(3);
    outer.OnCompleted();
    EXPECT_EQ(recorder.completions, 0);  // the current inner stream is still running
    // The outer stream has already ended, so the end of the current inner stream now ends the
    // whole.
    second.OnCompleted();
    EXPECT_EQ(recorder.values, (std::vector<int>{1, 3}));
    EXPECT_EQ(recorder.completions, 1);
}

TEST(SelectMany, MergesInnerStreamsAndCompletesAfterAllOfThem) {
    Subject<int> source;
    std::vector<Subject<std::string>> inners(2);
    Recorder<std::string> recorder;
    // The selector picks the inner stream by the source's value, so 0 and 1 open both inner
    // streams side by side.
    recorder.SubscribeTo(source.SelectMany([&](int i) { return inners[i]; }));
    source.OnNext(0);
    source.OnNext(1);
    // The second inner stream speaks first, and the result keeps that order of arrival: "b", then
    // "a".
    inners[1].OnNext("b");
    inners[0].OnNext("a");
    source.OnCompleted();
    // The source and one inner stream are done, but the other inner stream still holds the
    // completion back.
    inners[0].OnCompleted();
    EXPECT_EQ(recorder.completions, 0);
    EXPECT_FALSE(inners[0].HasObservers());
    inners[1].OnCompleted();
    EXPECT_EQ(recorder.values, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(recorder.completions, 1);
}

TEST(TakeUntil, CompletesAtTheOthersFirstValue) {
    Subject<int> source;
    Subject<Unit> stop;
    Recorder<int> recorder;
    recorder.SubscribeTo(source.TakeUntil(stop));
    source.OnNext(1);
    // The value of stop serves only as a signal and does not appear in the result. It completes
    // the stream and releases both sides: source because its values are no longer wanted, stop
    // because one value is enough.
    stop.OnNext(Unit{});
    source.OnNext(2);
    EXPECT_EQ(recorder.values, (std::vector<int>{1}));
    EXPECT_EQ(recorder.completions, 1);
    EXPECT_FALSE(source.HasObservers());
    EXPECT_FALSE(stop.HasObservers());
}

TEST(Amb, TheFirstSourceToSignalWins) {
    Subject<int> slow, fast;
    Recorder<int> recorder;
    recorder.SubscribeTo(slow.Amb(fast));
    // The first signal decides, not the order of the sources: fast is given second yet wins with
    // 1. The subscription to slow is dropped at that point, so its 2 goes nowhere.
    fast.OnNext(1);
    slow.OnNext(2);
    fast.OnNext(3);
    EXPECT_EQ(recorder.values, (std::vector<int>{1, 3}));
    EXPECT_FALSE(slow.HasObservers());
}

TEST(WhenAll, UnitFormWaitsForEveryCompletion) {
    Subject<Unit> a, b;
    Recorder<Unit> recorder;
    recorder.SubscribeTo(WhenAll(a, b));
    // A value does not count as an ending; a is done only at its completion.
    a.OnNext(Unit{});
    a.OnCompleted();
    EXPECT_TRUE(recorder.values.empty());
    b.OnCompleted();  // a stream that ends without a value still counts as done
    EXPECT_EQ(recorder.values.size(), 1u);
    EXPECT_EQ(recorder.completions, 1);
}

TEST(WhenAll, OfNoneCompletesAtOnce) {
    Recorder<Unit> units;
    units.SubscribeTo(WhenAll(std::vector<Observable<Unit>>{}));
    // Waiting for nothing succeeds at once, with the same single Unit and completion as a wait
    // that has finished.
    EXPECT_EQ(units.values.size(), 1u);
    EXPECT_EQ(units.completions, 1);

    Recorder<std::vector<int>> typed;
    typed.SubscribeTo(WhenAll(std::vector<Observable<int>>{}));
    EXPECT_EQ(typed.values, (std::vector<std::vector<int>>{{}}));
    EXPECT_EQ(typed.completions, 1);
}

TEST(WhenAll, TypedFormGivesTheLastValuesInOrderAndFailsOnTheFirstError) {
    Subject<int> a, b;
    Recorder<std::vector<int>> recorder;
    recorder.SubscribeTo(WhenAll(std::vector<Observable<int>>{a, b}));
    // b ends before a, yet the result is {2, 20} in source order. Only last values count, so a's 1
    // is replaced by its 2.
    b.OnNext(20);
    b.OnCompleted();
    a.OnNext(1);
    a.OnNext(2);
    a.OnCompleted();
    EXPECT_EQ(recorder.values, (std::vector<std::vector<int>>{{2, 20}}));

    Subject<Unit> c, d;
    Recorder<Unit> failed;
    failed.SubscribeTo(WhenAll(c, d));
    // The error passes on at once, without waiting for d, which is still running and is let go.
    c.OnError(Failure("c failed"));
    EXPECT_EQ(failed.Error(), "c failed");
    EXPECT_FALSE(d.HasObservers());
}

TEST(Share, OneUpstreamSubscriptionWhileAnyoneListens) {
    int subscriptions = 0, disposals = 0;
    Subject<int> upstream;
    // Wraps the subject so that each subscription to it and each release of it can be counted.
    auto counted = Observable<int>::Create([&](const ObserverPtr<int>& observer) {
        ++subscriptions;
        auto inner = upstream.Subscribe(observer);
        // inner is captured by copy because the local variable ends with this call, while the
        // handle is used later; disposals is captured by reference so that the test sees the
        // count.
        return Disposable::Create([&, inner] {
            ++disposals;
            inner->Dispose();
        });
    });
    auto shared = counted.Share();
    Recorder<int> first, second;
    auto a = first.SubscribeTo(shared);
    auto b = second.SubscribeTo(shared);
    upstream.OnNext(1);
    EXPECT_EQ(subscriptions, 1);
    EXPECT_EQ(first.values, (std::vector<int>{1}));
    EXPECT_EQ(second.values, (std::vector<int>{1}));

    // One of two listeners leaves, so the upstream subscription must stay; it is released when the
    // second leaves.
    a->Dispose();
    EXPECT_EQ(disposals, 0);
    b->Dispose();
    EXPECT_EQ(disposals, 1);
    EXPECT_FALSE(upstream.HasObservers());

    auto c = shared.Subscribe();
    EXPECT_EQ(subscriptions, 2);  // reconnects for a new first subscriber
    c->Dispose();
}

TEST(Share, ALateSubscriberGetsTheFinishedOutcomeWithoutANewSubscription) {
    struct Case {
        const char* name;
        bool fails;
    };
    for (const Case c : {Case{"completed", false}, Case{"failed", true}}) {
        SCOPED_TRACE(c.name);
        int subscriptions = 0;
        Subject<int> reply;
        auto request = Observable<int>::Create([&](const ObserverPtr<int>& observer) {
            ++subscriptions;
            return reply.Subscribe(observer);
        });
        auto shared = request.Share();
        Recorder<int> early, late, again;
        early.SubscribeTo(shared);
        reply.OnNext(1);
        // Both kinds of ending go through the same steps, as each must be kept for later
        // subscribers.
        if (c.fails)
            reply.OnError(Failure("offline"));
        else
            reply.OnCompleted();

        // Two late subscribers show that the kept ending is given out each time, not used up by
        // the first, and that neither starts the request again.
        late.SubscribeTo(shared);
        again.SubscribeTo(shared);
        EXPECT_EQ(subscriptions, 1);
        for (Recorder<int>* recorder : {&late, &again}) {
            EXPECT_TRUE(recorder->values.empty());  // a plain share replays no values
            EXPECT_TRUE(recorder->Ended());
            EXPECT_EQ(recorder->Error(), c.fails ? "offline" : "");
        }
        EXPECT_EQ(early.values, (std::vector<int>{1}));
    }
}

TEST(Publish, ConnectingAfterTheSourceEndedSubscribesItNoMore) {
    int subscriptions = 0;
    // This source emits and ends inside its own subscription, so it is already over when the first
    // Connect returns.
    auto source = Observable<int>::Create([&](const ObserverPtr<int>& observer) {
        ++subscriptions;
        observer->OnNext(1);
        observer->OnCompleted();
    });
    auto published = source.Publish();
    Recorder<int> recorder;
    // Subscribed before Connect, since the source sends everything during that call.
    recorder.SubscribeTo(published);
    published.Connect()->Dispose();
    // A second subscription to the source would raise the count to 2.
    published.Connect()->Dispose();
    EXPECT_EQ(subscriptions, 1);
    EXPECT_EQ(recorder.values, (std::vector<int>{1}));
    EXPECT_EQ(recorder.completions, 1);
}

TEST(Publish, NothingFlowsBeforeConnect) {
    Subject<int> upstream;
    auto published = upstream.Publish();
    Recorder<int> recorder;
    recorder.SubscribeTo(published);
    // The recorder is attached to published, but published is not yet attached to upstream, so 1
    // is lost rather than kept for later.
    upstream.OnNext(1);
    auto connection = published.Connect();
    upstream.OnNext(2);
    // Ends the link to upstream, not the recorder's own subscription; that is enough to keep 3
    // out.
    connection->Dispose();
    upstream.OnNext(3);
    EXPECT_EQ(recorder.values, (std::vector<int>{2}));
}
