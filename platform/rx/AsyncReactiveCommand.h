#pragma once
// A command whose subscribers are asynchronous: it refuses to execute while a run is going on.

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/rx/Combining.h"
#include "platform/rx/Creation.h"
#include "platform/rx/Observable.h"
#include "platform/rx/ReactiveProperty.h"

namespace korvan::rx {

// Subscribers are functions from the parameter to a stream of Unit. Execute calls all of them
// in subscription order and the run lasts until every returned stream has completed (an empty
// handle counts as done at once); meanwhile IsExecuting is true and CanExecute false. A run that
// fails ends too, and its error goes to the unhandled-error handler. Disposing the handle that
// Execute returns cancels the run. A handle: copies share the command. Main thread only.
template <class T = Unit>
class AsyncReactiveCommand {
public:
    using AsyncAction = std::function<Observable<Unit>(const T&)>;

    AsyncReactiveCommand() : core_(std::make_shared<Core>(ReactiveProperty<bool>(true))) {
        core_->canExecute = core_->gate;
    }
    // Executable while not running and `canExecuteSource` last said true; not before it said anything.
    explicit AsyncReactiveCommand(const Observable<bool>& canExecuteSource)
        : core_(std::make_shared<Core>(ReactiveProperty<bool>(true))) {
        core_->canExecute = core_->gate.CombineLatest(canExecuteSource, [](bool idle, bool allowed) { return idle && allowed; })
                                .ToReadOnlyReactiveProperty(false);
    }
    // Commands built on one property block each other: while any of them runs, none executes.
    explicit AsyncReactiveCommand(const ReactiveProperty<bool>& sharedCanExecute)
        : core_(std::make_shared<Core>(sharedCanExecute)) {
        core_->canExecute = sharedCanExecute;
    }

    ReadOnlyReactiveProperty<bool> CanExecute() const { return core_->canExecute; }
    ReadOnlyReactiveProperty<bool> IsExecuting() const { return core_->isExecuting; }

    // Answers an empty handle, calling nobody, when the command cannot execute.
    DisposablePtr Execute(const T& parameter) const {
        auto& core = *core_;
        if (core.disposed || !core.canExecute.Value()) return Disposable::Empty();
        core.gate.SetValue(false);
        core.isExecuting.SetValue(true);

        std::vector<Observable<Unit>> runs;
        auto actions = core.actions;  // subscribers may come and go during the calls
        for (auto& [id, action] : actions) {
            try {
                auto run = action(parameter);
                runs.push_back(run ? run : Return(Unit{}));
            } catch (...) {
                runs.push_back(Throw<Unit>(std::current_exception()));
            }
        }
        auto finished = std::make_shared<bool>(false);
        auto finish = [weak = std::weak_ptr(core_), finished] {
            if (*finished) return;
            *finished = true;
            if (auto core = weak.lock()) {
                core->isExecuting.SetValue(false);
                core->gate.SetValue(true);
            }
        };
        auto subscription = WhenAll(std::move(runs)).Subscribe(
            [](const Unit&) {},
            [finish](std::exception_ptr error) {
                finish();
                RaiseUnhandledError(error);
            },
            finish);
        return Disposable::Create([subscription, finish] {
            subscription->Dispose();
            finish();
        });
    }
    DisposablePtr Execute() const
        requires std::same_as<T, Unit>
    {
        return Execute(Unit{});
    }

    // Disposing the result removes the action again.
    [[nodiscard]] DisposablePtr Subscribe(AsyncAction action) const {
        const uint64_t id = core_->nextId++;
        core_->actions.emplace_back(id, std::move(action));
        return Disposable::Create([weak = std::weak_ptr(core_), id] {
            if (auto core = weak.lock()) std::erase_if(core->actions, [id](const auto& entry) { return entry.first == id; });
        });
    }

    // Drops the actions; the command no longer executes.
    void Dispose() const {
        core_->disposed = true;
        core_->actions.clear();
    }
    bool IsDisposed() const { return core_->disposed; }

private:
    struct Core {
        explicit Core(ReactiveProperty<bool> gateProperty) : gate(std::move(gateProperty)) {}
        ReactiveProperty<bool> gate;  // false while a run lasts; shared between commands in the shared form
        ReadOnlyReactiveProperty<bool> canExecute;
        ReactiveProperty<bool> isExecuting{false};
        std::vector<std::pair<uint64_t, AsyncAction>> actions;
        uint64_t nextId = 0;
        bool disposed = false;
    };
    std::shared_ptr<Core> core_;
};

}  // namespace korvan::rx
