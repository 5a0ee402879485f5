#pragma once
// A hot stream that its owner pushes values into.

#include <memory>

#include "platform/rx/Observable.h"
#include "platform/rx/detail/ObserverList.h"
#include "platform/rx/detail/SubjectEnding.h"

namespace korvan::rx {
namespace detail {

// Not final: a command is its own subject (ReactiveCommand.h).
template <class T>
class SubjectCore : public IObservable<T>,
                          public IObserver<T>,
                          public std::enable_shared_from_this<SubjectCore<T>> {
public:
    void OnNext(const T& value) override {
        if (ending_.Stopped()) return;
        observers_.ForEach([&](IObserver<T>& observer) { observer.OnNext(value); });
    }
    void OnError(std::exception_ptr error) override { ending_.Fail(observers_, error); }
    void OnCompleted() override { ending_.Complete(observers_); }
    [[nodiscard]] DisposablePtr Subscribe(ObserverPtr<T> observer) override {
        if (ending_.ReplayTo(*observer)) return Disposable::Empty();
        return EntrySubscription<SubjectCore, T>(this->shared_from_this(), observers_.Add(std::move(observer)));
    }
    void Unsubscribe(const typename ObserverList<T>::EntryPtr& entry) { observers_.Remove(entry); }
    void Dispose() {
        ending_.Stop();
        observers_.Clear();
    }
    bool HasObservers() const { return !observers_.Empty(); }

private:
    ObserverList<T> observers_;
    SubjectEnding<T> ending_;
};

}  // namespace detail

// Forwards every signal to its current subscribers, in subscription order, synchronously. After a
// terminal signal, new subscribers get that signal at once. A handle: copies share the subject.
// Dispose releases the subscribers without a signal; afterwards the subject is stopped and new
// subscribers are completed at once.
template <class T>
class Subject : public Observable<T> {
public:
    Subject() : Subject(std::make_shared<detail::SubjectCore<T>>()) {}

    void OnNext(const T& value) const { core_->OnNext(value); }
    void OnError(std::exception_ptr error) const { core_->OnError(error); }
    void OnCompleted() const { core_->OnCompleted(); }
    void Dispose() const { core_->Dispose(); }
    bool HasObservers() const { return core_->HasObservers(); }
    // For source.Subscribe(subject.AsObserver()).
    ObserverPtr<T> AsObserver() const { return core_; }

private:
    explicit Subject(std::shared_ptr<detail::SubjectCore<T>> core) : Observable<T>(core), core_(std::move(core)) {}
    std::shared_ptr<detail::SubjectCore<T>> core_;
};

}  // namespace korvan::rx
