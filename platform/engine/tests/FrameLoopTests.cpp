/*
 * Pins down what happens in a frame and when: the order of phases, when new hooks and posted work
 * first run, how fixed steps and clocks advance, and what is left when the runtime ends. Time
 * moves only as the tests tick or step the runtime, so the frame and step counts are exact. Work
 * from other threads reaches the main thread through a queue that is emptied in a frame, and the
 * threaded tests join or wait on their workers so that the outcome does not depend on timing.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>
#include <stdexcept>
#include <thread>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/tests/Support.h"
#include "platform/rx/FrameScheduler.h"
#include "platform/rx/ManualFrameScheduler.h"
#include "platform/rx/Subject.h"
#include "platform/testing/TestRuntime.h"

namespace korvan::engine::tests {
namespace {

using ::testing::ElementsAre;
using korvan::testing::TestRuntime;
using rx::FramePhase;

TEST(FrameLoopTest, PhasesRunInOrderWithComponentsBeforeHooks) {
    // Declared before the runtime so that it outlives the probe and hooks that write to it.
    Journal journal;
    TestRuntime runtime;
    runtime.SetFrameSeconds(0.02);  // exactly one fixed step a frame
    auto& engine = runtime.Runtime();
    // The hooks are registered in the reverse of the order they should run in, so a loop that
    // simply followed registration would fail.
    std::vector<DisposablePtr> hooks;
    hooks.push_back(engine.OnFrame(FramePhase::EndOfFrame, [&] { journal.push_back("end of frame"); }));
    hooks.push_back(engine.OnRender([&] { journal.push_back("render"); }));
    hooks.push_back(engine.OnFrame(FramePhase::LateUpdate, [&] { journal.push_back("late hook"); }));
    hooks.push_back(engine.OnFrame(FramePhase::Update, [&] { journal.push_back("update hook"); }));
    hooks.push_back(engine.OnPhysicsStep([&] { journal.push_back("physics"); }));
    hooks.push_back(engine.OnFrame(FramePhase::FixedUpdate, [&] { journal.push_back("fixed hook"); }));
    GameObject::Create("object")->AddComponent<Probe>(journal, "p");
    engine.Post([&] { journal.push_back("posted"); });
    // Drops whatever creating the probe has journaled, leaving only the coming frame. Start still
    // appears below because it waits for the first frame.
    journal.clear();

    runtime.Tick();
    EXPECT_THAT(journal, ElementsAre("posted", "p.Start", "p.FixedUpdate", "fixed hook", "physics", "p.Update", "update hook",
                                     "p.LateUpdate", "late hook", "render", "end of frame"));
}

TEST(FrameLoopTest, HooksAddedDuringAFrameFirstRunInTheNextOneAndStopWhenDisposed) {
    TestRuntime runtime;
    auto& engine = runtime.Runtime();
    int inner = 0, outer = 0;
    DisposablePtr innerHook;
    auto outerHook = engine.OnFrame(FramePhase::Update, [&] {
        ++outer;
        // The check on the handle keeps the outer hook, which runs again next frame, from
        // registering a second inner one.
        if (!innerHook) innerHook = engine.OnFrame(FramePhase::LateUpdate, [&] { ++inner; });
    });
    runtime.Tick();
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(inner, 0);  // same frame, later phase: still waits
    runtime.Tick();
    EXPECT_EQ(inner, 1);
    innerHook->Dispose();
    outerHook->Dispose();
    runtime.Tick();
    EXPECT_EQ(outer, 2);
    EXPECT_EQ(inner, 1);

    // A hook may end itself while it runs; what it captured stays alive until it returns.
    int once = 0;
    DisposablePtr selfEnding;
    // The hook reaches its own handle by reference. That works because registering does not run
    // it: the handle is assigned before the first call.
    selfEnding = engine.OnFrame(FramePhase::Update, [&, text = std::string("still here")] {
        selfEnding->Dispose();
        // Reads the captured string after disposing. A lost string would add 100 and a second run
        // another 1, so a total of exactly 1 after three frames rules out both.
        once += text == "still here" ? 1 : 100;
    });
    runtime.Tick(3);
    EXPECT_EQ(once, 1);
}

TEST(FrameLoopTest, WorkPostedFromAnotherThreadRunsOnTheMainThreadInTheNextFrame) {
    TestRuntime runtime;
    const auto mainThread = std::this_thread::get_id();
    std::atomic<bool> ran{false};
    std::thread::id ranOn;
    std::thread worker([&] {
        rx::MainThread().Post([&] {
            ranOn = std::this_thread::get_id();
            ran = true;
        });
    });
    // After the join the work has certainly been posted, so finding it not yet run shows that it
    // waits for a frame.
    worker.join();
    EXPECT_FALSE(ran);
    runtime.Tick();
    EXPECT_TRUE(ran);
    EXPECT_EQ(ranOn, mainThread);

    // A result that is still being computed: RunUntil waits for it, bounded.
    std::atomic<int> result{0};
    std::thread slow([&] {
        int sum = 0;
        for (int i = 1; i <= 100000; ++i) sum += i % 7;
        runtime.Runtime().Post([&, sum] { result = sum; });
    });
    EXPECT_TRUE(runtime.RunUntil([&] { return result != 0; }));
    // Joined only after the wait; joining first would leave RunUntil nothing to wait for.
    slow.join();

    // Work posted while a frame runs waits for the next frame.
    int nested = 0;
    runtime.Runtime().Post([&] { runtime.Runtime().Post([&] { ++nested; }); });
    runtime.Tick();
    EXPECT_EQ(nested, 0);
    runtime.Tick();
    EXPECT_EQ(nested, 1);
}

TEST(FrameLoopTest, TheMainThreadQueueOutlivesTheRuntimeAndRefusesWorkOnceItEnded) {
    auto runtime = std::make_unique<TestRuntime>();
    // Shared ownership: the test and the worker each hold the queue, so both may still call it
    // when the runtime is gone.
    rx::MainThreadQueuePtr queue = runtime->Runtime().Queue();
    std::atomic<bool> stop{false};
    std::atomic<int> refused{0};
    // Posts as fast as it can while the runtime ends underneath it.
    std::thread worker([queue, &stop, &refused] {
        while (!stop) {
            if (!queue->Post([] {})) ++refused;
        }
    });
    runtime->Tick();
    // Its use count shows whether a queue still holds a closure that captured it.
    auto captured = std::make_shared<int>(0);
    EXPECT_TRUE(runtime->Runtime().Post([captured] { ++*captured; }));  // queued, never run
    runtime.reset();
    // Back to one owner: ending the runtime destroyed the queued closure without running it.
    EXPECT_EQ(captured.use_count(), 1);
    EXPECT_TRUE(queue->IsClosed());
    EXPECT_FALSE(queue->Post([captured] { ++*captured; }));
    // A refused post does not hold on to its closure either.
    EXPECT_EQ(captured.use_count(), 1);
    while (refused == 0) std::this_thread::yield();
    // Stopped only after a refusal was counted, so the worker has certainly posted to the closed
    // queue.
    stop = true;
    worker.join();
    EXPECT_EQ(*captured, 0);
}

TEST(FrameLoopTest, AnUnhandledStreamErrorIsLoggedAndTheOtherSubscribersStillGetIt) {
    LogCapture log(LogLevel::Exception);
    TestRuntime runtime;
    rx::Subject<int> source;
    std::vector<std::string> heard;
    auto withoutHandler = source.Subscribe([](int) {});
    auto withHandler = source.Subscribe([](int) {}, [&](std::exception_ptr error) { heard.push_back(Log::Describe(error)); });
    source.OnError(std::make_exception_ptr(std::runtime_error("lost connection")));
    EXPECT_THAT(heard, ElementsAre("lost connection"));
    // Exactly one entry: the subscriber without a handler causes it, while the handled error is
    // not logged.
    EXPECT_THAT(log.texts, ElementsAre(::testing::HasSubstr("lost connection")));
}

TEST(FrameLoopTest, LogListenersHearMessagesFromOtherThreadsOnTheMainThreadAtTheNextFrame) {
    const auto mainThread = std::this_thread::get_id();
    std::vector<std::string> texts;
    bool onMainThread = true;
    // Registered before a runtime exists and kept past its end, so one listener covers all three
    // situations.
    auto listening = Log::OnMessage([&](const LogMessage& message) {
        onMainThread = onMainThread && std::this_thread::get_id() == mainThread;
        texts.push_back(message.text);
    });
    {
        TestRuntime runtime;
        Log::Info("from main");
        std::thread([] { Log::Info("from worker"); }).join();
        // The worker has already finished, yet its message is held back until a frame can deliver
        // it on the main thread.
        EXPECT_THAT(texts, ElementsAre("from main"));
        runtime.Tick();
        EXPECT_THAT(texts, ElementsAre("from main", "from worker"));
    }
    // With no runtime there is no frame to carry the message over, so the listener does not hear
    // it.
    std::thread([] { Log::Info("after the runtime"); }).join();
    EXPECT_THAT(texts, ElementsAre("from main", "from worker"));
    EXPECT_TRUE(onMainThread);
    listening->Dispose();
}

TEST(FrameLoopTest, ALogListenerEndsWithItsLastHandle) {
    int heard = 0;
    {
        auto listening = Log::OnMessage([&](const LogMessage&) { ++heard; });
        auto copy = listening;
        Log::Info("heard");
        // Only one of two handles goes; the copy keeps the listener alive until the scope ends.
        listening.reset();
        Log::Info("still heard through the copy");
    }
    Log::Info("after both handles went");
    EXPECT_EQ(heard, 2);
}

TEST(FrameLoopTest, FixedStepsFollowScaledTime) {
    TestRuntime runtime;
    runtime.SetFrameSeconds(0.05);
    auto& engine = runtime.Runtime();
    int steps = 0;
    double deltaInStep = 0;
    auto hook = engine.OnFrame(FramePhase::FixedUpdate, [&] {
        ++steps;
        deltaInStep = engine.DeltaTime();
    });
    runtime.Tick();  // registration: first runs in the next frame
    steps = 0;
    runtime.TickSeconds(1.0);
    // One second in steps of 0.02 makes 50. A frame of 0.05 is worth two and a half steps, so the
    // remainder must carry over between frames.
    EXPECT_EQ(steps, 50);
    // Inside a fixed step DeltaTime is the step's length; afterwards it is the frame's again.
    EXPECT_DOUBLE_EQ(deltaInStep, 0.02);
    EXPECT_DOUBLE_EQ(engine.DeltaTime(), 0.05);

    engine.SetTimeScale(0);
    const double time = engine.Time(), unscaled = engine.UnscaledTime();
    steps = 0;
    runtime.Tick(4);
    EXPECT_EQ(steps, 0);
    EXPECT_DOUBLE_EQ(engine.Time(), time);
    // Four frames of 0.05 add 0.2 although scaled time stands still. The tolerance absorbs the
    // rounding of repeated sums.
    EXPECT_NEAR(engine.UnscaledTime(), unscaled + 0.2, 1e-9);
    EXPECT_DOUBLE_EQ(engine.RealtimeSinceStartup(), engine.UnscaledTime());
    EXPECT_THROW(engine.SetTimeScale(-1), std::invalid_argument);

    // A stalled frame counts as the longest allowed one.
    engine.SetTimeScale(1);
    engine.Step(10.0);
    // Only the scaled delta is capped, at a third of a second; the unscaled one reports the full
    // 10.
    EXPECT_NEAR(engine.DeltaTime(), 1.0 / 3.0, 1e-12);
    EXPECT_DOUBLE_EQ(engine.UnscaledDeltaTime(), 10.0);
    engine.Step(-1.0);  // a clock that went backwards counts as no time
    EXPECT_DOUBLE_EQ(engine.UnscaledDeltaTime(), 0.0);
}

TEST(FrameLoopTest, ClockCountsFramesAndUtcNowIsSettable) {
    TestRuntime runtime;
    auto& engine = runtime.Runtime();
    EXPECT_EQ(engine.FrameCount(), 0);
    runtime.Tick(3);
    EXPECT_EQ(engine.FrameCount(), 3);
    EXPECT_FALSE(runtime.RunUntil([] { return false; }, 4));  // gives up after its frame budget
    // The three frames from before plus the four that RunUntil spent.
    EXPECT_EQ(engine.FrameCount(), 7);

    // A fixed moment 30 years of 365 days after the clock's epoch, far enough back that the real
    // time is later once the override is lifted.
    const auto start = std::chrono::system_clock::time_point(std::chrono::hours(24 * 365 * 30));
    engine.SetUtcNow(start);
    EXPECT_EQ(engine.UtcNow(), start);
    runtime.SetFrameSeconds(0.5);
    runtime.TickSeconds(2);
    // A clock that was set keeps moving with the frames: four of 0.5 seconds make 2000 ms.
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::milliseconds>(engine.UtcNow() - start).count(), 2000);
    engine.ResetUtcNow();
    EXPECT_GT(engine.UtcNow(), start);
}

TEST(FrameLoopTest, TheRuntimeIsTheMainThreadWhileItLives) {
    rx::ManualFrameScheduler below;  // installs itself first
    ASSERT_EQ(&rx::MainThread(), &below);
    {
        TestRuntime runtime;
        EXPECT_EQ(&rx::MainThread(), &runtime.Runtime());
        EXPECT_TRUE(Runtime::HasCurrent());
        // Only one runtime may live at a time; the refused one must leave the first in place.
        EXPECT_THROW(Runtime second, std::logic_error);
    }
    // The ending runtime hands the main thread back to the scheduler that was installed before it.
    EXPECT_EQ(&rx::MainThread(), &below);
    EXPECT_FALSE(Runtime::HasCurrent());
    EXPECT_THROW(GameObject::Create("nowhere"), std::logic_error);
}

}  // namespace
}  // namespace korvan::engine::tests
