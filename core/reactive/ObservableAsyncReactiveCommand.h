#pragma once
// An asynchronous command that runs its registered actions one execution at a time and reports
// how each run ended.

#include <concepts>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/reactive/IObservableAsyncReactiveCommand.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/Observable.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subject.h"
#include "platform/rx/Unit.h"

namespace korvan {

namespace detail {

// The part of the command that does not depend on its parameter type; defined in the .cpp.
struct AsyncCommandCore {
    explicit AsyncCommandCore(rx::ReactiveProperty<bool> canExecuteSource);

    rx::ReactiveProperty<bool> canExecuteSource;  // false while a run lasts; shared in the shared form
    rx::ReadOnlyReactiveProperty<bool> canExecute;
    rx::ReactiveProperty<bool> isExecuting{false};
    rx::Subject<rx::Unit> completed;
    rx::Subject<std::exception_ptr> thrownExceptions;
    bool isDisposed = false;
};

// canExecuteSource && the latest value of `outer`; false until `outer` has produced a value.
rx::ReadOnlyReactiveProperty<bool> CombineCanExecute(const rx::ReactiveProperty<bool>& canExecuteSource,
                                                     const rx::Observable<bool>& outer);
// Runs the streams the actions returned (see ObservableAsyncReactiveCommand::Execute).
DisposablePtr RunAsyncActions(const std::shared_ptr<AsyncCommandCore>& core, std::vector<rx::Observable<rx::Unit>> runs,
                              std::function<void()> onComplete, std::function<void(std::exception_ptr)> onError);
// A stream that yields one Unit and completes: what an action without a stream of its own counts as.
rx::Observable<rx::Unit> CompletedRun();
rx::Observable<rx::Unit> FailedRun(std::exception_ptr error);

}  // namespace detail

// Subscribers are asynchronous actions, functions from the parameter to a stream of Unit (an
// empty handle counts as a stream that yields one Unit and completes). Execute runs them while
// the command can execute; during the run IsExecuting is true and CanExecute false, and the run
// ends when its streams end or when the handle Execute returned is disposed.
//
// With exactly one action, every value of its stream calls onComplete and then emits on
// Completed; an error goes to ThrownExceptions and then to onError. With zero or several, all are
// awaited together: when all completed, onComplete and Completed; at the first error (each error
// is emitted on ThrownExceptions) onError, and the other runs are stopped. Errors of actions,
// also ones thrown while starting, never leave Execute.
//
// Three forms of executability: always (one own property), an outer stream that must also say
// true (false until it says anything), or a property shared by several commands, so that while
// any of them runs none of them executes. A disposed command drops its actions and executes no
// more. The T = rx::Unit form executes without a parameter.
//
// Also a source of T: an observer subscribed to it receives each executed parameter as an action
// that completes at once. Not copyable; runs hold only a weak reference to the command. Adding
// and removing actions is thread-safe; executing and every notification happen on the calling
// thread, in practice the main thread.
template <class T = rx::Unit>
class ObservableAsyncReactiveCommand final : public IObservableAsyncReactiveCommand<T>,
                                             public rx::IObservable<T>,
                                             public IDisposable {
public:
    using AsyncAction = std::function<rx::Observable<rx::Unit>(const T&)>;
    using typename IObservableAsyncReactiveCommand<T>::OnComplete;
    using typename IObservableAsyncReactiveCommand<T>::OnError;

    ObservableAsyncReactiveCommand() : state_(std::make_shared<State>(rx::ReactiveProperty<bool>(true))) {
        state_->core->canExecute = state_->core->canExecuteSource;
    }
    explicit ObservableAsyncReactiveCommand(const rx::Observable<bool>& canExecuteSource)
        : state_(std::make_shared<State>(rx::ReactiveProperty<bool>(true))) {
        state_->core->canExecute = detail::CombineCanExecute(state_->core->canExecuteSource, canExecuteSource);
    }
    explicit ObservableAsyncReactiveCommand(const rx::ReactiveProperty<bool>& sharedCanExecute)
        : state_(std::make_shared<State>(sharedCanExecute)) {
        state_->core->canExecute = sharedCanExecute;
    }
    ObservableAsyncReactiveCommand(const ObservableAsyncReactiveCommand&) = delete;
    ObservableAsyncReactiveCommand& operator=(const ObservableAsyncReactiveCommand&) = delete;

    rx::ReadOnlyReactiveProperty<bool> CanExecute() const { return state_->core->canExecute; }
    rx::ReadOnlyReactiveProperty<bool> IsExecuting() const override { return state_->core->isExecuting; }
    rx::Observable<std::exception_ptr> ThrownExceptions() const override { return state_->core->thrownExceptions; }
    rx::Observable<rx::Unit> Completed() const override { return state_->core->completed; }
    bool IsDisposed() const { return state_->core->isDisposed; }

    // An empty handle, and nobody called, when the command cannot execute.
    DisposablePtr Execute(const T& parameter, OnComplete onComplete, OnError onError) override {
        const auto& core = state_->core;
        if (core->isDisposed || !core->canExecute.Value()) return Disposable::Empty();
        core->isExecuting.SetValue(true);
        core->canExecuteSource.SetValue(false);
        std::vector<rx::Observable<rx::Unit>> runs;
        for (const auto& entry : *state_->Actions()) {
            try {
                auto run = entry.action(parameter);
                runs.push_back(run ? run : detail::CompletedRun());
            } catch (...) {
                runs.push_back(detail::FailedRun(std::current_exception()));
            }
        }
        return detail::RunAsyncActions(core, std::move(runs), std::move(onComplete), std::move(onError));
    }
    DisposablePtr Execute(const T& parameter, OnComplete onComplete) override {
        return Execute(parameter, std::move(onComplete), OnError());
    }
    DisposablePtr Execute(const T& parameter, OnError onError) override {
        return Execute(parameter, OnComplete(), std::move(onError));
    }
    DisposablePtr Execute(const T& parameter) { return Execute(parameter, OnComplete(), OnError()); }

    DisposablePtr Execute()
        requires std::same_as<T, rx::Unit>
    {
        return Execute(rx::Unit{});
    }
    DisposablePtr Execute(OnComplete onComplete, OnError onError)
        requires std::same_as<T, rx::Unit>
    {
        return Execute(rx::Unit{}, std::move(onComplete), std::move(onError));
    }
    DisposablePtr Execute(OnComplete onComplete)
        requires std::same_as<T, rx::Unit>
    {
        return Execute(rx::Unit{}, std::move(onComplete));
    }
    DisposablePtr Execute(OnError onError)
        requires std::same_as<T, rx::Unit>
    {
        return Execute(rx::Unit{}, std::move(onError));
    }

    // Disposing the result removes the action again. Fails with std::invalid_argument for an
    // empty function.
    DisposablePtr Subscribe(AsyncAction asyncAction) { return State::Add(state_, std::move(asyncAction)); }
    DisposablePtr Subscribe(rx::ObserverPtr<T> observer) override { return State::AddObserver(state_, std::move(observer)); }
    // The executed parameters as a stream, for the stream operators.
    rx::Observable<T> AsObservable() const {
        return rx::Observable<T>::Create(
            [state = state_](const rx::ObserverPtr<T>& observer) { return State::AddObserver(state, observer); });
    }

    void Dispose() override {
        std::shared_ptr<const std::vector<Entry>> dropped;  // released outside the lock
        std::lock_guard lock(state_->gate);
        if (state_->core->isDisposed) return;
        state_->core->isDisposed = true;
        dropped = std::exchange(state_->asyncActions, std::make_shared<const std::vector<Entry>>());
    }

private:
    struct Entry {
        uint64_t id;
        AsyncAction action;
    };
    struct State {
        explicit State(rx::ReactiveProperty<bool> canExecuteSource)
            : core(std::make_shared<detail::AsyncCommandCore>(std::move(canExecuteSource))) {}

        // The list is replaced, never changed, so an execution works on the list it started with.
        std::shared_ptr<const std::vector<Entry>> Actions() {
            std::lock_guard lock(gate);
            return asyncActions;
        }
        static DisposablePtr Add(const std::shared_ptr<State>& state, AsyncAction action) {
            if (!action) throw std::invalid_argument("ObservableAsyncReactiveCommand::Subscribe: asyncAction is empty");
            uint64_t id;
            {
                std::lock_guard lock(state->gate);
                id = state->nextId++;
                auto actions = std::make_shared<std::vector<Entry>>(*state->asyncActions);
                actions->push_back(Entry{id, std::move(action)});
                state->asyncActions = std::move(actions);
            }
            return Disposable::Create([weak = std::weak_ptr<State>(state), id] {
                auto state = weak.lock();
                if (!state) return;
                std::lock_guard lock(state->gate);
                auto actions = std::make_shared<std::vector<Entry>>(*state->asyncActions);
                std::erase_if(*actions, [id](const Entry& entry) { return entry.id == id; });
                state->asyncActions = std::move(actions);
            });
        }
        static DisposablePtr AddObserver(const std::shared_ptr<State>& state, rx::ObserverPtr<T> observer) {
            return Add(state, [observer = std::move(observer)](const T& parameter) {
                observer->OnNext(parameter);
                return detail::CompletedRun();
            });
        }

        std::shared_ptr<detail::AsyncCommandCore> core;
        std::mutex gate;
        std::shared_ptr<const std::vector<Entry>> asyncActions = std::make_shared<const std::vector<Entry>>();
        uint64_t nextId = 0;
    };

    std::shared_ptr<State> state_;
};

}  // namespace korvan
