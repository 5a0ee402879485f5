/*
 * Covers the core of the stream library: the subscription contract, the creation functions, the
 * value operators and changes to subscriptions made during an emission. Most tests attach a
 * recorder or a logging callback to a subject or a created stream, push signals by hand and
 * compare what arrived. No scheduler is involved, so signals run synchronously through the chain
 * and results can be checked right after each call. The recurring rules are that a stream ends
 * once, that its cleanup runs once, and that an early end or a failure also releases the source.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/rx/Creation.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Operators.h"
#include "platform/rx/Subject.h"
#include "platform/rx/tests/Recorder.h"

using namespace korvan;
using namespace korvan::rx;
using korvan::rx::testing::Recorder;

namespace {

// Restores the default unhandled-error handler after a test that replaced it.
struct UnhandledErrorScope {
    // Runs in the destructor so that the global handler is also reset when an assertion or
    // exception leaves the test early.
    ~UnhandledErrorScope() { SetUnhandledErrorHandler(nullptr); }
};

}  // namespace

TEST(Observable, CreateDropsSignalsAfterTheTerminalOneAndDisposesItsWork) {
    bool cleanedUp = false;
    auto source = Observable<int>::Create([&](const ObserverPtr<int>& observer) {
        observer->OnNext(1);
        observer->OnCompleted();
        // The observer refuses both this value and the error below because completion was already
        // signalled. The source itself needs no check of its own.
        observer->OnNext(2);
        observer->OnError(std::make_exception_ptr(std::runtime_error("late")));
        return Disposable::Create([&] { cleanedUp = true; });
    });
    Recorder<int> recorder;
    recorder.SubscribeTo(source);
    EXPECT_EQ(recorder.values, (std::vector<int>{1}));
    EXPECT_EQ(recorder.completions, 1);
    EXPECT_TRUE(recorder.errors.empty());
    EXPECT_TRUE(cleanedUp);  // the work's disposable arrived after completion and was disposed at once
}

TEST(Observable, SubscribingAnEmptyHandleIsALogicError) {
    Observable<int> empty;
    // A default-constructed stream converts to false, so callers can test it before subscribing,
    // which would throw.
    EXPECT_FALSE(empty);
    EXPECT_THROW(empty.Subscribe(), std::logic_error);
}

TEST(Observable, ErrorWithoutHandlerIsRethrownByDefaultOrGoesToTheInstalledHandler) {
    // The source fails while subscribing, so the rethrown error comes straight out of the
    // Subscribe call.
    EXPECT_THROW(Throw<int>(std::runtime_error("boom")).Subscribe(), std::runtime_error);

    UnhandledErrorScope scope;
    std::vector<std::string> seen;
    // An exception_ptr cannot be read directly. Rethrowing and catching it here gives access to
    // the message and keeps the exception inside the handler.
    SetUnhandledErrorHandler([&](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            seen.push_back(e.what());
        }
    });
    // Passing just a value callback still leaves the error unhandled, so it goes to the installed
    // handler and nothing is thrown.
    EXPECT_NO_THROW(Throw<int>(std::runtime_error("boom")).Subscribe([](int) {}));
    EXPECT_EQ(seen, (std::vector<std::string>{"boom"}));
}

TEST(Observable, OnNextWithoutArgumentSubscribesToAnyStream) {
    Subject<int> subject;
    int calls = 0;
    (void)subject.Subscribe([&] { ++calls; });
    subject.OnNext(5);
    EXPECT_EQ(calls, 1);
}

TEST(Creation, ReturnEmptyNeverThrow) {
    Recorder<int> returned, empty, never, thrown;
    returned.SubscribeTo(Return(7));
    empty.SubscribeTo(Empty<int>());
    never.SubscribeTo(Never<int>());
    thrown.SubscribeTo(Throw<int>(std::out_of_range("nope")));

    EXPECT_EQ(returned.values, (std::vector<int>{7}));
    EXPECT_EQ(returned.completions, 1);
    EXPECT_TRUE(empty.values.empty());
    EXPECT_EQ(empty.completions, 1);
    // This stream neither completes nor fails, so the recorder must see no end of either kind.
    EXPECT_FALSE(never.Ended());
    EXPECT_EQ(thrown.Error(), "nope");
}

TEST(Creation, DeferCallsTheFactoryPerSubscriptionAndTurnsItsFailureIntoAnError) {
    int calls = 0;
    // The factory's result depends on the call number: the first subscription gets the value 1,
    // the second makes it throw. That exception must reach the subscriber as an error signal and
    // not escape from Subscribe.
    auto deferred = Defer([&] {
        ++calls;
        if (calls == 2) throw std::runtime_error("factory failed");
        return Return(calls);
    });
    EXPECT_EQ(calls, 0);  // cold
    Recorder<int> first, second;
    first.SubscribeTo(deferred);
    second.SubscribeTo(deferred);
    EXPECT_EQ(first.values, (std::vector<int>{1}));
    EXPECT_EQ(second.Error(), "factory failed");
}

TEST(Creation, FromEventAddsPerSubscriptionAndRemovesOnDispose) {
    // A tiny event source with token-based removal.
    std::map<int, std::function<void(const std::string&)>> handlers;
    // Counts upwards and is never reused, so a token names one handler even after others were
    // removed.
    int nextToken = 0;
    // The first function adds a handler and returns a token, and the second gets the same token
    // back on disposal. FromEvent does not need to know what kind of token the event source uses.
    auto events = FromEvent<std::string>(
        [&](std::function<void(const std::string&)> handler) {
            handlers[nextToken] = std::move(handler);
            return nextToken++;
        },
        [&](int token) { handlers.erase(token); });
    auto raise = [&](const std::string& text) {
        // Iterates over a copy, so a handler that adds or removes entries while being called
        // cannot invalidate the loop.
        auto copy = handlers;
        for (auto& [token, handler] : copy) handler(text);
    };

    Recorder<std::string> recorder;
    auto subscription = recorder.SubscribeTo(events);
    EXPECT_EQ(handlers.size(), 1u);
    raise("a");
    subscription->Dispose();
    EXPECT_TRUE(handlers.empty());
    raise("b");
    EXPECT_EQ(recorder.values, (std::vector<std::string>{"a"}));
}

TEST(Creation, FromEventWithDisposableRegistrationAndUnitHandlers) {
    std::vector<std::function<void()>> handlers;
    // For Unit the handler takes no argument. The add function returns a disposable that undoes
    // the registration, so no separate remove function is needed.
    auto clicks = FromEvent<Unit>([&](std::function<void()> handler) {
        handlers.push_back(std::move(handler));
        return Disposable::Create([&] { handlers.clear(); });
    });
    int count = 0;
    auto subscription = clicks.Subscribe([&] { ++count; });
    // The vector is emptied on disposal, so the handler has to be called before that.
    handlers.front()();
    subscription->Dispose();
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(handlers.empty());
}

TEST(Operators, ValueByValueOperatorsOnASubject) {
    // One row per operator: the chain to build, what goes in, what must come out, and whether the
    // operator ends the stream while the source is still running.
    struct Case {
        const char* name;
        std::function<Observable<int>(const Observable<int>&)> apply;
        std::vector<int> input;
        std::vector<int> expected;
        bool completesEarly;
    };
    // In the comparer row the values count as equal when their tens match: 15 is dropped after 11,
    // 21 passes, and 19 passes because it is compared with 21, the last value let through, and not
    // with 11. Take 0 completes without passing anything.
    const std::vector<Case> cases = {
        {"Select", [](auto& s) { return s.Select([](int v) { return v * 10; }); }, {1, 2}, {10, 20}, false},
        {"Where", [](auto& s) { return s.Where([](int v) { return v % 2 == 0; }); }, {1, 2, 3, 4}, {2, 4}, false},
        {"DistinctUntilChanged", [](auto& s) { return s.DistinctUntilChanged(); }, {1, 1, 2, 2, 1}, {1, 2, 1}, false},
        {"DistinctUntilChanged with comparer",
         [](auto& s) { return s.DistinctUntilChanged([](int a, int b) { return a / 10 == b / 10; }); },
         {11, 15, 21, 19},
         {11, 21, 19},
         false},
        {"StartWith", [](auto& s) { return s.StartWith(-2, -1); }, {1}, {-2, -1, 1}, false},
        {"Skip", [](auto& s) { return s.Skip(2); }, {1, 2, 3, 4}, {3, 4}, false},
        {"Take", [](auto& s) { return s.Take(2); }, {1, 2, 3}, {1, 2}, true},
        {"Take 0", [](auto& s) { return s.Take(0); }, {1}, {}, true},
        {"First", [](auto& s) { return s.First(); }, {5, 6}, {5}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Subject<int> subject;
        Recorder<int> recorder;
        recorder.SubscribeTo(c.apply(subject));
        // The input goes on after an early end on purpose. Take 2 gets a third value, which must
        // not appear in the output.
        for (int v : c.input) subject.OnNext(v);
        EXPECT_EQ(recorder.values, c.expected);
        EXPECT_EQ(recorder.completions, c.completesEarly ? 1 : 0);
        EXPECT_EQ(subject.HasObservers(), !c.completesEarly);  // an early end unsubscribes upstream
    }
}

TEST(Operators, FirstOfAnEmptyStreamFails) {
    Recorder<int> recorder;
    // First has no value to give when the source completes empty, so it fails instead of
    // completing quietly.
    recorder.SubscribeTo(Empty<int>().First());
    EXPECT_EQ(recorder.Error(), "sequence contains no elements");
}

TEST(Operators, ThrowingSelectorFailsTheStreamAndUnsubscribes) {
    Subject<int> subject;
    Recorder<int> recorder;
    recorder.SubscribeTo(subject.Select([](int v) {
        // The exception becomes the stream's error and does not reach the caller of OnNext. The
        // later 3 is not recorded, because the failure ended the subscription.
        if (v == 2) throw std::runtime_error("bad value");
        return v;
    }));
    subject.OnNext(1);
    subject.OnNext(2);
    subject.OnNext(3);
    EXPECT_EQ(recorder.values, (std::vector<int>{1}));
    EXPECT_EQ(recorder.Error(), "bad value");
    EXPECT_FALSE(subject.HasObservers());
}

TEST(Operators, PairwiseAndOfType) {
    Subject<int> numbers;
    Recorder<Pair<int>> pairs;
    pairs.SubscribeTo(numbers.Pairwise());
    // A pair needs a predecessor, so the first value yields nothing and three values give two
    // overlapping pairs.
    for (int v : {1, 2, 3}) numbers.OnNext(v);
    EXPECT_EQ(pairs.values, (std::vector<Pair<int>>{{1, 2}, {2, 3}}));

    struct Base {
        // The virtual destructor makes the type polymorphic, which a run-time check for the
        // derived type needs.
        virtual ~Base() = default;
    };
    struct Derived : Base {
        int id = 0;
    };
    Subject<std::shared_ptr<Base>> objects;
    std::vector<int> ids;
    (void)objects.OfType<Derived>().Subscribe([&](const std::shared_ptr<Derived>& d) { ids.push_back(d->id); });
    auto derived = std::make_shared<Derived>();
    derived->id = 4;
    // Neither a plain base object nor the null pointer sent below may pass the filter. The
    // subscriber dereferences what it gets, so a null that came through would be undefined
    // behaviour.
    objects.OnNext(std::make_shared<Base>());
    objects.OnNext(derived);
    objects.OnNext(nullptr);
    EXPECT_EQ(ids, (std::vector<int>{4}));
}

TEST(Operators, DoSeesEverySignalBeforeTheSubscriber) {
    Subject<int> subject;
    std::vector<std::string> log;
    (void)subject.Do([&](int v) { log.push_back("do " + std::to_string(v)); },
               [&](std::exception_ptr) { log.push_back("do error"); }, [&] { log.push_back("do completed"); })
        .Subscribe([&](int v) { log.push_back("got " + std::to_string(v)); }, {}, [&] { log.push_back("completed"); });
    subject.OnNext(1);
    subject.OnCompleted();
    // The log interleaves because each signal travels through the whole chain before the next one
    // starts.
    EXPECT_EQ(log, (std::vector<std::string>{"do 1", "got 1", "do completed", "completed"}));
}

TEST(Operators, FinallyRunsOnceAfterTheEndOrOnDisposal) {
    int runs = 0;
    std::vector<std::string> order;
    Subject<int> subject;
    (void)subject.Finally([&] {
               ++runs;
               order.push_back("finally");
           })
        .Subscribe({}, {}, [&] { order.push_back("completed"); });
    // The action runs after the subscriber has seen the completion, so it can release things the
    // completion callback still uses.
    subject.OnCompleted();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(order, (std::vector<std::string>{"completed", "finally"}));

    Subject<int> other;
    auto subscription = other.Finally([&] { ++runs; }).Subscribe();
    subscription->Dispose();
    // Disposing twice must not repeat the action. The total is 2: one from the completed stream
    // above and one from this disposal.
    subscription->Dispose();
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(other.HasObservers());
}

TEST(Operators, FinallyRunsEvenWhenTheErrorHandlerThrows) {
    int runs = 0;
    // There is no error handler, so the default one throws out of Subscribe while the chain is
    // still delivering the error. The final action has to run even as that exception passes
    // through.
    EXPECT_THROW(Throw<int>(std::runtime_error("x")).Finally([&] { ++runs; }).Subscribe(), std::runtime_error);
    EXPECT_EQ(runs, 1);
}

TEST(ReEntrancy, ASubscriberDisposingItselfDuringEmissionHearsNothingMore) {
    Subject<int> subject;
    std::vector<int> first, second;
    // Declared separately because the callback refers to the handle. A subject sends nothing on
    // subscribing here, so the handle is assigned before the callback first uses it.
    DisposablePtr firstSubscription;
    firstSubscription = subject.Select([](int v) { return v; }).Subscribe([&](int v) {
        first.push_back(v);
        firstSubscription->Dispose();
    });
    (void)subject.Subscribe([&](int v) { second.push_back(v); });
    // The first subscriber leaves in the middle of this emission, and the second must still
    // receive the same value.
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_EQ(first, (std::vector<int>{1}));
    EXPECT_EQ(second, (std::vector<int>{1, 2}));
}

TEST(ReEntrancy, DisposingALaterSubscriberDuringEmissionSkipsIt) {
    Subject<int> subject;
    // Empty until the second subscription is made. The first callback dereferences it, so no value
    // may be sent before then.
    DisposablePtr later;
    std::vector<int> laterValues;
    (void)subject.Subscribe([&](int) { later->Dispose(); });
    later = subject.Subscribe([&](int v) { laterValues.push_back(v); });
    // The first subscriber is served first and disposes the second, which must then be skipped
    // although it was subscribed when the emission began.
    subject.OnNext(1);
    EXPECT_TRUE(laterValues.empty());
}

TEST(ReEntrancy, ASubscriberAddedDuringEmissionStartsWithTheNextValue) {
    Subject<int> subject;
    std::vector<int> added;
    bool subscribed = false;
    (void)subject.Subscribe([&](int) {
        // Without this guard the second value would add yet another subscriber.
        if (subscribed) return;
        subscribed = true;
        (void)subject.Subscribe([&](int v) { added.push_back(v); });
    });
    // The new subscriber joins while 1 is being sent and must not get it, so its list starts with
    // 2.
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_EQ(added, (std::vector<int>{2}));
}
