/*
 * Subscribes to the streams one Execute collected and returns the handle that ends them. Execute
 * raises isExecuting and closes the gate before it calls RunAsyncActions; finish, hung on Finally,
 * undoes both whether the run completes, fails or is disposed. CompletedRun and FailedRun stand in
 * for actions that returned no stream or threw.
 */
#include "core/reactive/ObservableAsyncReactiveCommand.h"

#include "platform/rx/Combining.h"
#include "platform/rx/Creation.h"
#include "platform/rx/Operators.h"

namespace korvan::detail {

AsyncCommandCore::AsyncCommandCore(rx::ReactiveProperty<bool> canExecuteSourceProperty)
    : canExecuteSource(std::move(canExecuteSourceProperty)) {}

rx::ReadOnlyReactiveProperty<bool> CombineCanExecute(const rx::ReactiveProperty<bool>& canExecuteSource,
                                                     const rx::Observable<bool>& outer) {
    return canExecuteSource.CombineLatest(outer, [](bool idle, bool allowed) { return idle && allowed; })
        .ToReadOnlyReactiveProperty(false);
}

rx::Observable<rx::Unit> CompletedRun() { return rx::Return(rx::Unit{}); }

rx::Observable<rx::Unit> FailedRun(std::exception_ptr error) { return rx::Throw<rx::Unit>(error); }

DisposablePtr RunAsyncActions(const std::shared_ptr<AsyncCommandCore>& core, std::vector<rx::Observable<rx::Unit>> runs,
                              std::function<void()> onComplete, std::function<void(std::exception_ptr)> onError) {
    // Runs hold the command weakly: a command destroyed mid-run just stops reporting. The gate is
    // held strongly, as commands sharing it would otherwise stay blocked for good.
    std::weak_ptr<AsyncCommandCore> weak = core;
    // isExecuting falls before the gate opens, as an observer of the gate may Execute again at
    // once; in the other order the flag of that new run would be cleared.
    auto finish = [weak, gate = core->canExecuteSource] {
        if (auto core = weak.lock()) core->isExecuting.SetValue(false);
        gate.SetValue(true);
    };
    auto complete = [weak, onComplete](const rx::Unit&) {
        if (onComplete) onComplete();
        if (auto core = weak.lock()) core->completed.OnNext(rx::Unit{});
    };

    // A lone stream that yields three values calls onComplete three times; one that ends without a
    // value never calls it.
    if (runs.size() == 1) {
        return runs.front().Finally(finish).Subscribe(complete, [weak, onError](std::exception_ptr error) {
            if (auto core = weak.lock()) core->thrownExceptions.OnNext(error);
            if (onError) onError(error);
        });
    }

    // WhenAll passes on only the first error, so each stream reports its own here and the
    // subscriber below just calls onError.
    for (auto& run : runs) {
        run = run.Do([](const rx::Unit&) {},
                     [weak](std::exception_ptr error) {
                         if (auto core = weak.lock()) core->thrownExceptions.OnNext(error);
                     },
                     [] {});
    }
    return rx::WhenAll(std::move(runs)).Finally(finish).Subscribe(complete, [onError](std::exception_ptr error) {
        if (onError) onError(error);
    });
}

}  // namespace korvan::detail
