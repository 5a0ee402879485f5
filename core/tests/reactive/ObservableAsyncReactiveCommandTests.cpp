/*
 * Checks a command that runs asynchronous actions and refuses a new run while one is in flight.
 * Execute passes a parameter to the subscribed actions, waits for the streams they return, then
 * reports through the run's callbacks and through Completed or ThrownExceptions. Time comes from a
 * manual clock, so a test first subscribes, then executes, then steps frames and looks at the
 * state between them. Other cases cover cancelling, commands that share one gate property, an
 * outer permission source, and destruction or disposal of the command.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/reactive/ObservableAsyncReactiveCommand.h"
#include "platform/rx/Creation.h"
#include "platform/rx/ManualFrameScheduler.h"
#include "platform/rx/Operators.h"
#include "platform/rx/Subject.h"
#include "platform/rx/TimeOperators.h"
#include "platform/rx/tests/Recorder.h"

using namespace korvan;
using korvan::rx::Unit;
using korvan::rx::testing::Recorder;

namespace {

// An action that finishes `seconds` after it is called, failing when `error` is set.
rx::Observable<Unit> Work(double seconds, const char* error = nullptr) {
    // The throw happens inside Select, when the timer fires, so it arrives as an error of the
    // stream and not as an exception from calling Work.
    return rx::Timer(seconds).Select([error](int64_t) -> Unit {
        if (error) throw std::runtime_error(error);
        return Unit{};
    });
}

// Needs a non-null pointer; an exception not derived from std::exception would pass through to the
// caller.
std::string Message(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    }
}

class ObservableAsyncReactiveCommandTest : public ::testing::Test {
protected:
    // Records what a run reports through its callbacks.
    struct Outcome {
        // Both callbacks capture this, so an Outcome has to stay alive and in place for as long as
        // its run can still report.
        int completions = 0;
        std::vector<std::string> errors;
        IObservableAsyncReactiveCommand<int>::OnComplete OnComplete() {
            return [this] { ++completions; };
        }
        IObservableAsyncReactiveCommand<int>::OnError OnError() {
            return [this](std::exception_ptr error) { errors.push_back(Message(error)); };
        }
    };

    // A frame advances the clock by 0.1 s, so a timer ends on the first frame that reaches its
    // time: 0.35 s needs four frames, 0.15 s needs two.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) clock.Step(0.1);
    }

    // Work names no scheduler for its timers; stepping this clock is what moves them. As a fixture
    // member it is new for each test.
    rx::ManualFrameScheduler clock;
};

TEST_F(ObservableAsyncReactiveCommandTest, ARunBlocksTheCommandUntilItsStreamEnds) {
    ObservableAsyncReactiveCommand<int> command;
    std::vector<int> calls;
    (void)command.Subscribe([&](const int& parameter) {
        calls.push_back(parameter);
        return Work(0.35);
    });
    Recorder<Unit> completed;
    completed.SubscribeTo(command.Completed());
    Outcome first, second;

    command.Execute(1, first.OnComplete(), first.OnError());
    EXPECT_TRUE(command.IsExecuting().Value());
    EXPECT_FALSE(command.CanExecute().Value());

    // A refused call still returns a handle, so callers can dispose it without a null check.
    // Disposing it must not touch the run in progress, which the checks after it confirm.
    auto refused = command.Execute(2, second.OnComplete(), second.OnError());
    ASSERT_NE(refused, nullptr);
    refused->Dispose();
    EXPECT_EQ(calls, (std::vector<int>{1}));
    EXPECT_TRUE(command.IsExecuting().Value());

    // Three frames give 0.3 s, short of 0.35 s; the fourth gives 0.4 s and ends the run.
    Step(3);
    EXPECT_EQ(first.completions, 0);
    Step();
    EXPECT_EQ(first.completions, 1);
    EXPECT_EQ(completed.values.size(), 1u);
    EXPECT_FALSE(command.IsExecuting().Value());
    EXPECT_TRUE(command.CanExecute().Value());
    // The refused call is dropped, not queued: neither of its callbacks fires even after the first
    // run has ended.
    EXPECT_EQ(second.completions, 0);
    EXPECT_TRUE(second.errors.empty());

    command.Execute(3);
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
}

TEST_F(ObservableAsyncReactiveCommandTest, ActionsWithoutAStreamOfTheirOwnCompleteAtOnce) {
    struct Case {
        const char* name;
        std::function<void(ObservableAsyncReactiveCommand<int>&)> subscribe;
    };
    // In these cases there is no stream to wait for: no action at all, actions that return an
    // empty Observable handle, or a plain observer that just receives the parameter.
    const std::vector<Case> cases = {
        {"no actions", [](auto&) {}},
        {"one action answering an empty handle", [](auto& command) { command.Subscribe([](const int&) { return rx::Observable<Unit>(); }); }},
        {"two such actions",
         [](auto& command) {
             command.Subscribe([](const int&) { return rx::Observable<Unit>(); });
             command.Subscribe([](const int&) { return rx::Observable<Unit>(); });
         }},
        {"an observer", [](auto& command) { command.Subscribe(rx::Subject<int>().AsObserver()); }},
    };
    for (const auto& c : cases) {
        ObservableAsyncReactiveCommand<int> command;
        c.subscribe(command);
        Recorder<Unit> completed;
        completed.SubscribeTo(command.Completed());
        Outcome outcome;
        // The clock is not stepped here, so the completion has to come from within Execute itself.
        command.Execute(7, outcome.OnComplete(), outcome.OnError());
        EXPECT_EQ(outcome.completions, 1) << c.name;
        EXPECT_EQ(completed.values.size(), 1u) << c.name;
        EXPECT_TRUE(outcome.errors.empty()) << c.name;
        EXPECT_FALSE(command.IsExecuting().Value()) << c.name;
        EXPECT_TRUE(command.CanExecute().Value()) << c.name;
    }
}

TEST_F(ObservableAsyncReactiveCommandTest, OneFailingActionOfTwoFailsTheRunOnceAndFreesTheCommand) {
    ObservableAsyncReactiveCommand<int> command;
    int slowEnded = 0;
    // Finally also runs when a subscription is disposed, so the counter shows the slow stream
    // being stopped as well as it would show a normal end.
    command.Subscribe([&](const int&) { return Work(0.5).Finally([&] { ++slowEnded; }); });
    command.Subscribe([](const int&) { return Work(0.15, "upload failed"); });
    std::vector<std::string> thrown;
    (void)command.ThrownExceptions().Subscribe([&](std::exception_ptr error) { thrown.push_back(Message(error)); });
    Recorder<Unit> completed;
    completed.SubscribeTo(command.Completed());
    Outcome outcome;

    command.Execute(1, outcome.OnComplete(), outcome.OnError());
    // At 0.2 s the 0.15 s action has failed while the 0.5 s one would still be running.
    Step(2);
    EXPECT_EQ(thrown, (std::vector<std::string>{"upload failed"}));
    EXPECT_EQ(outcome.errors, (std::vector<std::string>{"upload failed"}));
    EXPECT_EQ(slowEnded, 1);  // the other run was stopped
    EXPECT_FALSE(command.IsExecuting().Value());
    EXPECT_TRUE(command.CanExecute().Value());

    // One more second goes well past 0.5 s, so a slow action left running would show up here as a
    // late completion or a second error.
    Step(10);
    EXPECT_EQ(outcome.completions, 0);
    EXPECT_TRUE(completed.values.empty());
    EXPECT_EQ(outcome.errors.size(), 1u);
}

TEST_F(ObservableAsyncReactiveCommandTest, ASingleActionFailsToThrownExceptionsBeforeOnErrorAlsoWhenItThrowsAtOnce) {
    // Covers both ways to fail: an exception thrown by the action itself during Execute, and an
    // error in the stream it returned. Both must give the same reports in the same order.
    for (bool throwsAtOnce : {false, true}) {
        ObservableAsyncReactiveCommand<int> command;
        (void)command.Subscribe([throwsAtOnce](const int&) -> rx::Observable<Unit> {
            if (throwsAtOnce) throw std::runtime_error("no space");
            return Work(0.05, "no space");
        });
        std::vector<std::string> order;
        (void)command.ThrownExceptions().Subscribe([&](std::exception_ptr error) { order.push_back("thrown " + Message(error)); });
        EXPECT_NO_THROW(command.Execute(
            1, [&] { order.push_back("complete"); },
            [&](std::exception_ptr error) { order.push_back("onError " + Message(error)); }));
        // The delayed failure at 0.05 s needs this frame; for the immediate one it changes
        // nothing.
        Step();
        EXPECT_EQ(order, (std::vector<std::string>{"thrown no space", "onError no space"})) << throwsAtOnce;
        EXPECT_TRUE(command.CanExecute().Value()) << throwsAtOnce;
    }
}

TEST_F(ObservableAsyncReactiveCommandTest, DisposingTheRunCancelsItAndFreesTheCommand) {
    ObservableAsyncReactiveCommand<> command;
    int ended = 0;
    command.Subscribe([&](const Unit&) { return Work(0.25).Finally([&] { ++ended; }); });
    int completions = 0;
    auto run = command.Execute([&] { ++completions; });
    Step();
    // Cancelling after 0.1 of 0.25 s ends the stream and frees the command within the Dispose
    // call, before any further frame.
    run->Dispose();
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(command.IsExecuting().Value());
    EXPECT_TRUE(command.CanExecute().Value());
    // The clock reaches 0.6 s, past the planned end, to show that a cancelled run doesn't complete
    // later.
    Step(5);
    EXPECT_EQ(completions, 0);
}

TEST_F(ObservableAsyncReactiveCommandTest, CommandsOnOneSharedPropertyBlockEachOther) {
    rx::ReactiveProperty<bool> shared(true);
    // Both commands use the same property as their gate, so a run of one lowers CanExecute for the
    // other.
    ObservableAsyncReactiveCommand<> upload(shared), save(shared);
    int saves = 0;
    upload.Subscribe([](const Unit&) { return Work(0.15); });
    (void)save.Subscribe([&](const Unit&) {
        ++saves;
        return rx::Observable<Unit>();
    });

    upload.Execute();
    EXPECT_FALSE(save.CanExecute().Value());
    save.Execute();
    EXPECT_EQ(saves, 0);
    // Only the gate is shared; IsExecuting stays with the command whose run it is.
    EXPECT_FALSE(save.IsExecuting().Value());

    Step(2);
    EXPECT_TRUE(save.CanExecute().Value());
    save.Execute();
    EXPECT_EQ(saves, 1);
}

TEST_F(ObservableAsyncReactiveCommandTest, ACommandDestroyedMidRunStillFreesTheSharedProperty) {
    rx::ReactiveProperty<bool> shared(true);
    ObservableAsyncReactiveCommand<> save(shared);
    {
        ObservableAsyncReactiveCommand<> upload(shared);
        upload.Subscribe([](const Unit&) { return Work(0.15); });
        upload.Execute();
    }
    // Leaving the block destroyed the command but not its work: the gate stays closed until the
    // 0.15 s stream ends and then opens again. Were it left closed, save could not run any more.
    EXPECT_FALSE(save.CanExecute().Value());
    Step(2);
    EXPECT_TRUE(save.CanExecute().Value());
}

TEST_F(ObservableAsyncReactiveCommandTest, AnOuterSourceMustAlsoAllowAndSaysNoUntilItSpeaks) {
    rx::Subject<bool> allowed;
    ObservableAsyncReactiveCommand<> command(allowed);
    int runs = 0;
    (void)command.Subscribe([&](const Unit&) {
        ++runs;
        return Work(0.15);
    });
    // The source has sent no value yet, and that counts as a refusal.
    EXPECT_FALSE(command.CanExecute().Value());
    allowed.OnNext(true);
    EXPECT_TRUE(command.CanExecute().Value());

    command.Execute();
    EXPECT_FALSE(command.CanExecute().Value());
    Step(2);
    EXPECT_TRUE(command.CanExecute().Value());

    // No run is in flight now, so it is the outer source alone that blocks this call and keeps
    // runs at 1.
    allowed.OnNext(false);
    command.Execute();
    EXPECT_EQ(runs, 1);
}

TEST_F(ObservableAsyncReactiveCommandTest, RemovedAndDroppedActionsAreNotCalled) {
    ObservableAsyncReactiveCommand<int> command;
    std::vector<std::string> calls;
    auto first = command.Subscribe([&](const int& p) {
        calls.push_back("first " + std::to_string(p));
        return rx::Observable<Unit>();
    });
    // The parameter stream doesn't depend on the actions, so it still sees 2 after the action has
    // been removed.
    Recorder<int> parameters;
    parameters.SubscribeTo(command.AsObservable());

    command.Execute(1);
    first->Dispose();
    command.Execute(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1"}));
    EXPECT_EQ(parameters.values, (std::vector<int>{1, 2}));

    command.Dispose();
    EXPECT_TRUE(command.IsDisposed());
    int completions = 0;
    // An undisposed command without actions would complete at once, so the count of 0 shows that
    // disposal blocks the run.
    command.Execute(3, [&] { ++completions; });
    EXPECT_EQ(parameters.values, (std::vector<int>{1, 2}));
    EXPECT_EQ(completions, 0);
    // An empty function is rejected even on a command that is already disposed.
    EXPECT_THROW(command.Subscribe(ObservableAsyncReactiveCommand<int>::AsyncAction()), std::invalid_argument);
}

}  // namespace
