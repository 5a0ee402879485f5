#pragma once
// The face of an asynchronous command that tells when its runs end and how they failed.

#include <exception>
#include <functional>

#include "platform/rx/Disposable.h"
#include "platform/rx/Observable.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Unit.h"

namespace korvan {

// See ObservableAsyncReactiveCommand. Each Execute answers the handle of the run (empty when the
// command could not execute); the callbacks are optional (empty functions are skipped).
template <class T>
class IObservableAsyncReactiveCommand {
public:
    using OnComplete = std::function<void()>;
    using OnError = std::function<void(std::exception_ptr)>;

    virtual ~IObservableAsyncReactiveCommand() = default;

    virtual rx::ReadOnlyReactiveProperty<bool> IsExecuting() const = 0;
    virtual rx::Observable<std::exception_ptr> ThrownExceptions() const = 0;
    virtual rx::Observable<rx::Unit> Completed() const = 0;
    virtual DisposablePtr Execute(const T& parameter, OnComplete onComplete, OnError onError) = 0;
    virtual DisposablePtr Execute(const T& parameter, OnComplete onComplete) = 0;
    virtual DisposablePtr Execute(const T& parameter, OnError onError) = 0;
};

}  // namespace korvan
