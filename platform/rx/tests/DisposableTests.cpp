/*
 * Exercises disposables and cancellation tokens by counting how often their cleanup runs. The
 * tests put counting items or callbacks into a holder or token, trigger a removal, replacement,
 * disposal or cancellation, and compare the counters before and after. The holders differ in how
 * they treat a new item: a composite gathers items, a serial one replaces the last, a
 * single-assignment one accepts one. They agree on late arrivals: what is added after the end is
 * disposed at once instead of kept.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/rx/CancellationToken.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/SerialDisposable.h"
#include "platform/rx/SingleAssignmentDisposable.h"

using namespace korvan;

namespace {
// A disposable that counts its disposals into `count`.
DisposablePtr Counting(int& count) {
    // The action keeps a reference to the counter, so the caller's int must outlive the last
    // moment at which the item can be disposed.
    return Disposable::Create([&count] { ++count; });
}
}  // namespace

TEST(Disposable, CreateRunsItsActionOnlyOnce) {
    int runs = 0;
    auto disposable = Disposable::Create([&] { ++runs; });
    disposable->Dispose();
    disposable->Dispose();
    EXPECT_EQ(runs, 1);
}

TEST(CompositeDisposable, RemoveDisposesTheItemAndOnlyThatItem) {
    int first = 0, second = 0;  // outlive the composite, which disposes what is left as it goes
    CompositeDisposable composite;
    auto a = Counting(first);
    composite.Add(a);
    composite.Add(Counting(second));

    EXPECT_TRUE(composite.Remove(a));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    // The first Remove already took the item out, so this one finds nothing and returns false. The
    // second item still makes the count 1.
    EXPECT_FALSE(composite.Remove(a));
    EXPECT_EQ(composite.Count(), 1);
}

TEST(CompositeDisposable, DisposeReleasesAllAndLaterAddsAreDisposedAtOnce) {
    CompositeDisposable composite;
    // This counter dies before the composite declared above it. That works because the explicit
    // Dispose leaves the composite empty, so its destructor has no action left that would touch
    // the counter.
    int disposed = 0;
    composite.Add(Counting(disposed));
    composite.Add(Counting(disposed));
    composite.Dispose();
    EXPECT_EQ(disposed, 2);
    EXPECT_TRUE(composite.IsDisposed());

    composite.Add(Counting(disposed));
    EXPECT_EQ(disposed, 3);
    EXPECT_EQ(composite.Count(), 0);
}

TEST(CompositeDisposable, ClearDisposesButStaysUsable) {
    int disposed = 0;  // outlives the composite, which disposes what is left as it goes
    CompositeDisposable composite;
    composite.Add(Counting(disposed));
    composite.Clear();
    EXPECT_EQ(disposed, 1);
    composite.Add(Counting(disposed));
    EXPECT_EQ(disposed, 1);
    EXPECT_EQ(composite.Count(), 1);
}

TEST(CompositeDisposable, DestructionDisposesItems) {
    int disposed = 0;
    {
        // The inner block ends the composite's life before the counter is read.
        CompositeDisposable composite;
        composite.Add(Counting(disposed));
    }
    EXPECT_EQ(disposed, 1);
}

TEST(CompositeDisposable, AnItemMayRemoveAnotherWhileBeingDisposed) {
    CompositeDisposable composite;
    int disposed = 0;
    auto second = Counting(disposed);
    // Disposal re-enters the composite here: the first item removes the second while Dispose is
    // still running. The total must be 2, one for each item. A 3 would mean the second was
    // disposed by both Remove and Dispose, and a 1 that it was lost.
    composite.Add(Disposable::Create([&] {
        ++disposed;
        composite.Remove(second);
    }));
    composite.Add(second);
    composite.Dispose();
    EXPECT_EQ(disposed, 2);
}

TEST(AddTo, AddsToTheCompositeAndReturnsTheDisposable) {
    CompositeDisposable composite;
    int disposed = 0;
    auto item = Counting(disposed);
    EXPECT_EQ(AddTo(item, composite), item);
    EXPECT_TRUE(composite.Contains(item));
    composite.Dispose();
    EXPECT_EQ(disposed, 1);
}

TEST(AddTo, NullDisposableRaisesInvalidArgumentNamingIt) {
    CompositeDisposable composite;
    CancellationTokenSource source;
    // The null check is tested for the composite and the token overload with one shared try block.
    for (auto add : std::vector<std::function<void()>>{[&] { AddTo(nullptr, composite); },
                                                       [&] { AddTo(nullptr, source.Token()); }}) {
        try {
            add();
            // FAIL returns from the test, so the second overload is not tried if the first does
            // not throw.
            FAIL() << "no exception";
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find("disposable"), std::string::npos) << error.what();
        }
    }
}

TEST(SerialDisposable, SetDisposesThePreviousAndAfterDisposeTheNewOne) {
    SerialDisposable serial;
    int first = 0, second = 0, third = 0;
    serial.Set(Counting(first));
    serial.Set(Counting(second));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    serial.Dispose();
    EXPECT_EQ(second, 1);
    serial.Set(Counting(third));
    EXPECT_EQ(third, 1);
}

TEST(SingleAssignmentDisposable, DisposedBeforeAssignmentDisposesTheLateItem) {
    SingleAssignmentDisposable holder;
    int disposed = 0;
    // Disposing first does not use up the assignment. The next Set is accepted and its item
    // disposed at once, and the Set after that throws because one was already made.
    holder.Dispose();
    holder.Set(Counting(disposed));
    EXPECT_EQ(disposed, 1);
    EXPECT_THROW(holder.Set(Disposable::Empty()), std::logic_error);
}

TEST(CancellationToken, CancelRunsCallbacksOnceInOrderAndLateOnesAtOnce) {
    CancellationTokenSource source;
    auto token = source.Token();
    std::vector<int> calls;
    (void)token.Register([&] { calls.push_back(1); });
    // Disposing a registration takes its callback out, which is why 2 is absent from the expected
    // {1, 3}.
    auto removed = token.Register([&] { calls.push_back(2); });
    (void)token.Register([&] { calls.push_back(3); });
    removed->Dispose();

    EXPECT_FALSE(token.IsCancellationRequested());
    source.Cancel();
    // A repeated Cancel must not run the callbacks again, or the list would read 1, 3, 1, 3.
    source.Cancel();
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    EXPECT_TRUE(token.IsCancellationRequested());

    (void)token.Register([&] { calls.push_back(4); });
    EXPECT_EQ(calls.back(), 4);
    EXPECT_THROW(token.ThrowIfCancellationRequested(), OperationCanceledException);
}

TEST(CancellationToken, DefaultTokenNeverCancels) {
    CancellationToken none;
    bool called = false;
    (void)none.Register([&] { called = true; });
    EXPECT_FALSE(none.CanBeCanceled());
    EXPECT_FALSE(none.IsCancellationRequested());
    EXPECT_NO_THROW(none.ThrowIfCancellationRequested());
    EXPECT_FALSE(called);
}

TEST(CancellationToken, AFailingCallbackDoesNotStopTheOthers) {
    CancellationTokenSource source;
    bool secondRan = false;
    (void)source.Token().Register([] { throw std::runtime_error("first failed"); });
    (void)source.Token().Register([&] { secondRan = true; });
    // The first callback's exception still reaches the caller of Cancel, but after the second
    // callback has had its turn.
    EXPECT_THROW(source.Cancel(), std::runtime_error);
    EXPECT_TRUE(secondRan);
}

TEST(AddTo, TokenDisposesOnCancelOrAtOnceWhenAlreadyCancelled) {
    CancellationTokenSource source;
    int disposed = 0;
    auto item = Counting(disposed);
    EXPECT_EQ(AddTo(item, source.Token()), item);
    EXPECT_EQ(disposed, 0);
    source.Cancel();
    EXPECT_EQ(disposed, 1);

    // The token is already cancelled, so the item is disposed inside AddTo and the counter goes
    // from 1 to 2 without another Cancel.
    AddTo(Counting(disposed), source.Token());
    EXPECT_EQ(disposed, 2);
}
