#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/rx/AsyncReactiveCommand.h"
#include "platform/rx/ReactiveCommand.h"
#include "platform/rx/Subject.h"
#include "platform/rx/tests/Recorder.h"

using namespace korvan;
using namespace korvan::rx;
using korvan::rx::testing::Recorder;

TEST(ReactiveCommand, ExecuteNotifiesSubscribersInOrderDuringTheCall) {
    ReactiveCommand<std::string> command;
    std::vector<std::string> log;
    (void)command.Subscribe([&](const std::string& p) { log.push_back("first " + p); });
    (void)command.Subscribe([&](const std::string& p) { log.push_back("second " + p); });
    EXPECT_TRUE(command.Execute("x"));
    EXPECT_EQ(log, (std::vector<std::string>{"first x", "second x"}));
}

TEST(ReactiveCommand, ABlockedCommandAnswersFalseAndNotifiesNobody) {
    ReactiveProperty<bool> allowed(false);
    ReactiveCommand<> command(allowed);
    int runs = 0;
    (void)command.Subscribe([&] { ++runs; });
    EXPECT_FALSE(command.CanExecute().Value());
    EXPECT_FALSE(command.Execute());
    EXPECT_EQ(runs, 0);

    allowed.SetValue(true);
    EXPECT_TRUE(command.CanExecute().Value());
    EXPECT_TRUE(command.Execute());
    EXPECT_EQ(runs, 1);
}

TEST(ReactiveCommand, CanExecuteFollowsTheSourceWithTheInitialValueUntilItSpeaks) {
    Subject<bool> source;
    ReactiveCommand<> command(source, false);
    Recorder<bool> changes;
    changes.SubscribeTo(command.CanExecute());
    EXPECT_FALSE(command.Execute());
    source.OnNext(true);
    source.OnNext(true);
    source.OnNext(false);
    EXPECT_EQ(changes.values, (std::vector<bool>{false, true, false}));
}

TEST(ReactiveCommand, AQuestionIsAnsweredThroughAHolderDuringExecute) {
    struct Result {
        int value = 0;
    };
    ReactiveCommand<std::shared_ptr<Result>> ask;
    (void)ask.Subscribe([](const std::shared_ptr<Result>& result) { result->value = 42; });
    auto result = std::make_shared<Result>();
    ask.Execute(result);
    EXPECT_EQ(result->value, 42);
}

TEST(ReactiveCommand, DisposeCompletesAndStopsExecution) {
    ReactiveCommand<> command;
    Recorder<Unit> recorder;
    recorder.SubscribeTo(command);
    command.Dispose();
    EXPECT_EQ(recorder.completions, 1);
    EXPECT_FALSE(command.Execute());
    EXPECT_TRUE(recorder.values.empty());
}

namespace {

struct UnhandledErrors {
    UnhandledErrors() {
        SetUnhandledErrorHandler([this](std::exception_ptr error) { errors.push_back(error); });
    }
    ~UnhandledErrors() { SetUnhandledErrorHandler(nullptr); }
    std::vector<std::exception_ptr> errors;
};

}  // namespace

TEST(AsyncReactiveCommand, IsExecutingUntilEveryActionsStreamCompletes) {
    AsyncReactiveCommand<int> command;
    Subject<Unit> first, second;
    std::vector<int> calls;
    (void)command.Subscribe([&](int p) {
        calls.push_back(p);
        return first.AsObservable();
    });
    (void)command.Subscribe([&](int p) {
        calls.push_back(p * 10);
        return second.AsObservable();
    });
    EXPECT_TRUE(command.CanExecute().Value());
    command.Execute(1);
    EXPECT_EQ(calls, (std::vector<int>{1, 10}));
    EXPECT_TRUE(command.IsExecuting().Value());
    EXPECT_FALSE(command.CanExecute().Value());

    command.Execute(2);  // refused while running
    EXPECT_EQ(calls.size(), 2u);

    first.OnCompleted();
    EXPECT_TRUE(command.IsExecuting().Value());
    second.OnCompleted();
    EXPECT_FALSE(command.IsExecuting().Value());
    EXPECT_TRUE(command.CanExecute().Value());
}

TEST(AsyncReactiveCommand, WithoutActionsOrWithEmptyStreamsItIsDoneAtOnce) {
    AsyncReactiveCommand<> none;
    none.Execute();
    EXPECT_FALSE(none.IsExecuting().Value());

    AsyncReactiveCommand<> empty;
    int calls = 0;
    (void)empty.Subscribe([&](const Unit&) {
        ++calls;
        return Observable<Unit>();
    });
    empty.Execute();
    empty.Execute();
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(empty.CanExecute().Value());
}

TEST(AsyncReactiveCommand, AFailedRunEndsReportsItsErrorAndReenables) {
    UnhandledErrors unhandled;
    AsyncReactiveCommand<> command;
    Subject<Unit> run;
    (void)command.Subscribe([&](const Unit&) { return run.AsObservable(); });
    (void)command.Subscribe([](const Unit&) -> Observable<Unit> { throw std::runtime_error("action threw"); });
    command.Execute();
    EXPECT_FALSE(command.IsExecuting().Value());
    EXPECT_EQ(unhandled.errors.size(), 1u);
    EXPECT_FALSE(run.HasObservers());  // the rest of the run was dropped
    EXPECT_TRUE(command.CanExecute().Value());
}

TEST(AsyncReactiveCommand, DisposingTheRunCancelsAndReenables) {
    AsyncReactiveCommand<> command;
    Subject<Unit> run;
    (void)command.Subscribe([&](const Unit&) { return run.AsObservable(); });
    auto execution = command.Execute();
    EXPECT_TRUE(run.HasObservers());
    execution->Dispose();
    EXPECT_FALSE(run.HasObservers());
    EXPECT_FALSE(command.IsExecuting().Value());
    EXPECT_TRUE(command.CanExecute().Value());
}

TEST(AsyncReactiveCommand, CommandsSharingACanExecutePropertyBlockEachOther) {
    ReactiveProperty<bool> shared(true);
    AsyncReactiveCommand<> a(shared), b(shared);
    Subject<Unit> run;
    int bCalls = 0;
    (void)a.Subscribe([&](const Unit&) { return run.AsObservable(); });
    (void)b.Subscribe([&](const Unit&) {
        ++bCalls;
        return Observable<Unit>();
    });
    a.Execute();
    EXPECT_FALSE(b.CanExecute().Value());
    b.Execute();
    EXPECT_EQ(bCalls, 0);
    EXPECT_TRUE(a.IsExecuting().Value());
    EXPECT_FALSE(b.IsExecuting().Value());
    run.OnCompleted();
    b.Execute();
    EXPECT_EQ(bCalls, 1);
}

TEST(AsyncReactiveCommand, OuterSourceGatesExecutionAndIsFalseUntilItSpeaks) {
    Subject<bool> allowed;
    AsyncReactiveCommand<> command(allowed);
    int calls = 0;
    (void)command.Subscribe([&](const Unit&) {
        ++calls;
        return Observable<Unit>();
    });
    command.Execute();
    EXPECT_EQ(calls, 0);
    allowed.OnNext(true);
    command.Execute();
    EXPECT_EQ(calls, 1);
    allowed.OnNext(false);
    EXPECT_FALSE(command.CanExecute().Value());
}

TEST(AsyncReactiveCommand, UnsubscribedActionsAreNotCalled) {
    AsyncReactiveCommand<> command;
    int calls = 0;
    auto subscription = command.Subscribe([&](const Unit&) {
        ++calls;
        return Observable<Unit>();
    });
    subscription->Dispose();
    command.Execute();
    EXPECT_EQ(calls, 0);
}
