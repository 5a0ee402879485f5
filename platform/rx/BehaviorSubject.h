#pragma once
// A subject that remembers its latest value and gives it to every new subscriber.

#include <memory>

#include "platform/rx/Observable.h"
#include "platform/rx/detail/ObserverList.h"
#include "platform/rx/detail/SubjectEnding.h"

namespace korvan::rx {
namespace detail {

template <class T>
class BehaviorSubjectCore final : public IObservable<T>,
                                  public IObserver<T>,
                                  public std::enable_shared_from_this<BehaviorSubjectCore<T>> {
public:
    explicit BehaviorSubjectCore(T value) : value_(std::move(value)) {}

    void OnNext(const T& value) override {
        if (ending_.Stopped()) return;
        value_ = value;
        const T current = value_;  // observers may push again while this one is delivered
        observers_.ForEach([&](IObserver<T>& observer) { observer.OnNext(current); });
    }
    void OnError(std::exception_ptr error) override { ending_.Fail(observers_, error); }
    void OnCompleted() override { ending_.Complete(observers_); }
    [[nodiscard]] DisposablePtr Subscribe(ObserverPtr<T> observer) override {
        if (ending_.ReplayTo(*observer)) return Disposable::Empty();
        // Registered first, so that a value pushed while the current one is delivered reaches it too.
        auto entry = observers_.Add(observer);
        auto subscription = EntrySubscription<BehaviorSubjectCore, T>(this->shared_from_this(), entry);
        const T current = value_;
        try {
            observer->OnNext(current);
        } catch (...) {
            subscription->Dispose();
            throw;
        }
        return subscription;
    }
    void Unsubscribe(const typename ObserverList<T>::EntryPtr& entry) { observers_.Remove(entry); }
    void Dispose() {
        ending_.Stop();
        observers_.Clear();
    }
    const T& Value() const { return value_; }
    bool HasObservers() const { return !observers_.Empty(); }

private:
    T value_;
    ObserverList<T> observers_;
    SubjectEnding<T> ending_;
};

}  // namespace detail

// A subscriber first gets the latest value (the initial one until something was pushed), then
// every value pushed, equal or not. After a terminal signal, new subscribers get only that
// signal. A handle: copies share the subject.
template <class T>
class BehaviorSubject : public Observable<T> {
public:
    explicit BehaviorSubject(T initialValue)
        : BehaviorSubject(std::make_shared<detail::BehaviorSubjectCore<T>>(std::move(initialValue)), CoreTag{}) {}

    const T& Value() const { return core_->Value(); }
    void OnNext(const T& value) const { core_->OnNext(value); }
    void OnError(std::exception_ptr error) const { core_->OnError(error); }
    void OnCompleted() const { core_->OnCompleted(); }
    void Dispose() const { core_->Dispose(); }
    bool HasObservers() const { return core_->HasObservers(); }
    ObserverPtr<T> AsObserver() const { return core_; }

private:
    struct CoreTag {};  // keeps this from competing with BehaviorSubject(T) for T = shared_ptr
    BehaviorSubject(std::shared_ptr<detail::BehaviorSubjectCore<T>> core, CoreTag)
        : Observable<T>(core), core_(std::move(core)) {}
    std::shared_ptr<detail::BehaviorSubjectCore<T>> core_;
};

}  // namespace korvan::rx
