/*
 * Checks who keeps what alive: the main-thread queue against threads that still post to it, and
 * operator chains against their sources and scheduler. Shared pointers serve as probes: a callback
 * captures one, and a use count or weak pointer later tells whether that callback was freed.
 * Scopes are placed with care, because each test depends on the order in which scheduler, subject
 * and subscription go away. Work that comes too late should be refused or dropped rather than run.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/rx/Combining.h"
#include "platform/rx/Creation.h"
#include "platform/rx/FrameOperators.h"
#include "platform/rx/MainThreadQueue.h"
#include "platform/rx/ManualFrameScheduler.h"
#include "platform/rx/Operators.h"
#include "platform/rx/Subject.h"
#include "platform/rx/TimeOperators.h"

using namespace korvan;
using namespace korvan::rx;

TEST(MainThreadQueue, RefusesAndDropsWorkOnceClosed) {
    MainThreadQueue queue;
    // Each posted lambda holds a copy of this pointer, so the use count shows whether a lambda
    // still exists and the value shows whether one ran.
    auto captured = std::make_shared<int>(0);
    EXPECT_TRUE(queue.Post([captured] { ++*captured; }));
    queue.Close();
    EXPECT_TRUE(queue.IsClosed());
    EXPECT_FALSE(queue.Post([captured] { ++*captured; }));
    EXPECT_TRUE(queue.TakePending().empty());
    EXPECT_EQ(captured.use_count(), 1);  // both actions are gone, neither ran
    EXPECT_EQ(*captured, 0);
}

TEST(MainThreadQueue, WorkerThreadsMayPostWhileTheSchedulerEnds) {
    auto scheduler = std::make_unique<ManualFrameScheduler>();
    // Shared ownership keeps the queue object itself valid for the workers after the scheduler is
    // destroyed.
    MainThreadQueuePtr queue = scheduler->Queue();
    std::atomic<bool> refused{false};
    std::atomic<int> ran{0};
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; ++i)
        workers.emplace_back([queue, &refused, &ran] {
            while (queue->Post([&ran] { ++ran; })) std::this_thread::yield();
            refused = true;
        });
    scheduler->Step();
    // Ending the scheduler is what closes the queue. The workers loop until Post returns false, so
    // without the closing the joins below would never return.
    scheduler.reset();
    for (auto& worker : workers) worker.join();
    EXPECT_TRUE(refused);
    // Read after the workers have finished, when nothing else can change the counter. A refused
    // action must leave it as it is.
    const int before = ran;
    EXPECT_FALSE(queue->Post([&ran] { ++ran; }));
    EXPECT_EQ(ran, before);
}

TEST(ObserveOnMainThread, SignalsAfterTheSchedulerEndedAreDroppedSafely) {
    Subject<int> subject;
    std::vector<int> received;
    // Lives outside the inner block so that the subscription survives the scheduler and the
    // worker's signals meet a live subscription without a frame loop.
    std::optional<DisposablePtr> subscription;
    {
        ManualFrameScheduler scheduler;
        subscription = subject.ObserveOnMainThread().Subscribe([&](int value) { received.push_back(value); });
        subject.OnNext(1);
        scheduler.Step();
    }
    std::thread worker([&] {
        subject.OnNext(2);
        subject.OnCompleted();
    });
    worker.join();
    EXPECT_EQ(received, (std::vector<int>{1}));
    (*subscription)->Dispose();
}

TEST(ObserveOnMainThread, DeliversWhatAFinishedWorkerSentBeforeItLetGo) {
    ManualFrameScheduler scheduler;
    std::vector<int> received;
    bool completed = false;
    // The worker is joined inside the subscribe function, so by the time Step runs the sending
    // thread has ended and its observer reference is gone. The queued value and completion have to
    // survive that on their own.
    auto subscription = Observable<int>::Create([](const ObserverPtr<int>& observer) {
                            // The worker holds the only reference to the observer and drops it.
                            std::thread([observer] {
                                observer->OnNext(7);
                                observer->OnCompleted();
                            }).join();
                        })
                            .ObserveOnMainThread()
                            .Subscribe([&](int value) { received.push_back(value); }, {}, [&] { completed = true; });
    scheduler.Step();
    EXPECT_EQ(received, (std::vector<int>{7}));
    EXPECT_TRUE(completed);
}

// A subscription left running (its handle dropped) whose source goes away without ending must
// free the whole chain, down to what the subscriber's callbacks captured.
TEST(ChainLifetime, ADroppedChainWhoseSourceIsGoneFreesItself) {
    ManualFrameScheduler scheduler;
    struct Case {
        const char* name;
        // Builds the chain on a fresh subject for each case, so no case can keep another one's
        // source alive.
        std::function<Observable<int>(const Subject<int>&)> chain;
    };
    const std::vector<Case> cases = {
        {"Select", [](const Subject<int>& s) { return s.Select([](int v) { return v + 1; }); }},
        {"Select.Where", [](const Subject<int>& s) { return s.Select([](int v) { return v + 1; }).Where([](int) { return true; }); }},
        {"Finally", [](const Subject<int>& s) { return s.Select([](int v) { return v; }).Finally([] {}); }},
        {"ObserveOnMainThread", [](const Subject<int>& s) { return s.ObserveOnMainThread(); }},
        {"DelayFrame", [](const Subject<int>& s) { return s.Select([](int v) { return v; }).DelayFrame(2); }},
        {"SelectMany", [](const Subject<int>& s) {
             return s.SelectMany([](int v) { return Never<int>().Select([](int w) { return w; }).StartWith(v); });
         }},
        {"Merge", [](const Subject<int>& s) { return s.Select([](int v) { return v; }).Merge(s.Where([](int) { return true; })); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The subscriber's callback holds a copy of this pointer. After the local copy is reset,
        // the weak pointer expires only if that callback has been destroyed with the chain.
        auto token = std::make_shared<int>(0);
        std::weak_ptr<int> watch = token;
        {
            Subject<int> subject;
            // Nobody calls Dispose on this handle. The SelectMany case is strict here: its inner
            // stream never ends, so the chain cannot be freed by a completion.
            auto ignored = c.chain(subject).Subscribe([token](int) { ++*token; });
            subject.OnNext(1);
            // Three frames let queued work run out, including the two-frame DelayFrame, before the
            // subject goes away. The scheduler outlives the cases, so a leftover registration in
            // it would show up as a leak.
            scheduler.Step();
            scheduler.Step();
            scheduler.Step();
        }
        token.reset();
        EXPECT_TRUE(watch.expired());
    }
}

TEST(ChainLifetime, AChainWaitingOnATimerFreesItselfWhenTheSchedulerEnds) {
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watch = token;
    {
        ManualFrameScheduler scheduler;
        // The pointer is captured in three places, the selector, the final action and the
        // subscriber, so a leak at any of these stages keeps it alive. One step of 0.1 leaves the
        // 0.35 timer pending when the scheduler ends.
        auto run = Timer(0.35)
                       .Select([token](int64_t) { return Unit{}; })
                       .Finally([token] {})
                       .Subscribe([token](const Unit&) { ++*token; });
        scheduler.Step(0.1);
    }
    token.reset();
    EXPECT_TRUE(watch.expired());
}

TEST(ChainLifetime, AChainKeepsRunningWhileItsSourceLivesAndDisposingStopsIt) {
    ManualFrameScheduler scheduler;
    Subject<int> subject;
    std::vector<int> received;
    auto subscription = subject.Select([](int v) { return v * 10; })
                            .Where([](int v) { return v > 0; })
                            .DelayFrame(1)
                            .Subscribe([&](int value) { received.push_back(value); });
    std::weak_ptr<IDisposable> weakHandle = subscription;
    subscription.reset();  // dropped: the source still drives the chain
    // The chain must not own its own handle, or dropping the handle would leave a cycle that frees
    // neither.
    EXPECT_TRUE(weakHandle.expired());
    subject.OnNext(1);
    scheduler.Step();
    EXPECT_EQ(received, (std::vector<int>{10}));

    auto kept = subject.Select([](int v) { return v; }).Subscribe([&](int value) { received.push_back(value); });
    // Disposing, unlike dropping, stops delivery. After sending 2 the first chain adds 20, and a
    // plain 2 would show that this one still listens.
    kept->Dispose();
    subject.OnNext(2);
    scheduler.Step();
    EXPECT_EQ(received, (std::vector<int>{10, 20}));
}
