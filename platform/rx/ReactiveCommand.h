#pragma once
// Commands: an action that carries its own executability and doubles as an event stream.

#include <concepts>
#include <memory>

#include "platform/rx/Observable.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subject.h"

namespace korvan::rx {

// Execute(parameter) notifies the subscribers synchronously, in subscription order, and answers
// true; while CanExecute is false it answers false and notifies nobody. ReactiveCommand<> (of
// Unit) executes without a parameter. A question is asked by executing with a holder that the
// subscribers fill. A handle: copies share the command. Dispose completes the subscribers and
// CanExecute; a disposed command no longer executes. Main thread only.
template <class T = Unit>
class ReactiveCommand : public Observable<T> {
public:
    // Always executable.
    ReactiveCommand() : ReactiveCommand(std::make_shared<Core>(true)) {}
    // Executable while `canExecuteSource` last said true; `initialValue` until it says anything.
    explicit ReactiveCommand(const Observable<bool>& canExecuteSource, bool initialValue = true)
        : ReactiveCommand(std::make_shared<Core>(initialValue)) {
        std::weak_ptr<Core> weak = std::static_pointer_cast<Core>(this->Source());
        Self().source = canExecuteSource.Subscribe(detail::MakeObserver<bool>(
            [weak](const bool& value) {
                if (auto core = weak.lock()) core->SetExecutable(value);
            },
            [weak](std::exception_ptr error) {
                // The command keeps its last executability; the failure is not swallowed.
                if (weak.lock()) RaiseUnhandledError(error);
            },
            [] {}));
    }

    ReadOnlyReactiveProperty<bool> CanExecute() const { return Self().CanExecute(); }

    bool Execute(const T& parameter) const {
        if (Self().disposed || !Self().executable) return false;
        Self().OnNext(parameter);
        return true;
    }
    bool Execute() const
        requires std::same_as<T, Unit>
    {
        return Execute(Unit{});
    }

    void Dispose() const {
        if (Self().disposed) return;
        Self().disposed = true;
        if (auto source = std::move(Self().source)) source->Dispose();
        Self().OnCompleted();
        if (Self().canExecute) Self().canExecute->Dispose();
    }
    bool IsDisposed() const { return Self().disposed; }

private:
    // The command is the subject of its own executions, so that it is one allocation. Its
    // executability becomes a property only when someone asks for it; most commands never change
    // theirs.
    struct Core final : detail::SubjectCore<T> {
        explicit Core(bool initialValue) : executable(initialValue) {}
        ~Core() override {
            if (source) source->Dispose();
        }
        ReadOnlyReactiveProperty<bool> CanExecute() {
            if (!canExecute) {
                canExecute = std::make_shared<detail::PropertyCore<bool>>(executable, &detail::DefaultEquals<bool>);
                if (disposed) canExecute->Dispose();
            }
            return ReadOnlyReactiveProperty<bool>(canExecute);
        }
        void SetExecutable(bool value) {
            executable = value;
            if (canExecute) canExecute->Set(value);
        }
        std::shared_ptr<detail::PropertyCore<bool>> canExecute;
        DisposablePtr source;
        bool executable;
        bool disposed = false;
    };

    // The handle keeps only its stream's pointer, which always points at its core.
    explicit ReactiveCommand(std::shared_ptr<Core> core) : Observable<T>(std::move(core)) {}
    Core& Self() const { return static_cast<Core&>(*this->Source()); }
};

}  // namespace korvan::rx
