#pragma once
// The terminal state the subjects share: an error or a completion ends a subject once, reaches
// every current observer, and is given at once to every observer that subscribes later.

#include <exception>

#include "platform/rx/Observable.h"
#include "platform/rx/detail/ObserverList.h"

namespace korvan::rx::detail {

template <class T>
class SubjectEnding {
public:
    bool Stopped() const { return stopped_; }
    // Stops without a signal (a disposed subject).
    void Stop() { stopped_ = true; }

    void Fail(ObserverList<T>& observers, std::exception_ptr error) {
        if (stopped_) return;
        stopped_ = true;
        error_ = error;
        observers.Terminate([&](IObserver<T>& observer) { observer.OnError(error); });
    }
    void Complete(ObserverList<T>& observers) {
        if (stopped_) return;
        stopped_ = true;
        observers.Terminate([](IObserver<T>& observer) { observer.OnCompleted(); });
    }
    // A stopped subject's ending for a late observer; false while the subject still runs.
    bool ReplayTo(IObserver<T>& observer) const {
        if (!stopped_) return false;
        if (error_)
            observer.OnError(error_);
        else
            observer.OnCompleted();
        return true;
    }

private:
    std::exception_ptr error_;
    bool stopped_ = false;
};

}  // namespace korvan::rx::detail
