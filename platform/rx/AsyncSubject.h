#pragma once
// A shared source of one outcome: the last value and completion, or an error, replayed to late
// subscribers.

#include <memory>
#include <optional>

#include "platform/rx/Observable.h"
#include "platform/rx/detail/ObserverList.h"

namespace korvan::rx {
namespace detail {

template <class T>
class AsyncSubjectCore final : public IObservable<T>,
                               public IObserver<T>,
                               public std::enable_shared_from_this<AsyncSubjectCore<T>> {
public:
    void OnNext(const T& value) override {
        if (!stopped_) value_ = value;
    }
    void OnError(std::exception_ptr error) override {
        if (stopped_) return;
        stopped_ = true;
        error_ = error;
        value_.reset();
        observers_.Terminate([&](IObserver<T>& observer) { observer.OnError(error); });
    }
    void OnCompleted() override {
        if (stopped_) return;
        stopped_ = true;
        observers_.Terminate([this](IObserver<T>& observer) { Deliver(observer); });
    }
    [[nodiscard]] DisposablePtr Subscribe(ObserverPtr<T> observer) override {
        if (stopped_) {
            Deliver(*observer);
            return Disposable::Empty();
        }
        return EntrySubscription<AsyncSubjectCore, T>(this->shared_from_this(), observers_.Add(std::move(observer)));
    }
    void Unsubscribe(const typename ObserverList<T>::EntryPtr& entry) { observers_.Remove(entry); }
    // Drops a held value: a disposed subject never had an outcome, so late subscribers are only completed.
    void Dispose() {
        stopped_ = true;
        value_.reset();
        observers_.Clear();
    }
    bool IsCompleted() const { return stopped_; }
    bool HasValue() const { return stopped_ && value_.has_value(); }
    bool HasObservers() const { return !observers_.Empty(); }

private:
    void Deliver(IObserver<T>& observer) const {
        if (error_) {
            observer.OnError(error_);
            return;
        }
        if (value_) {
            const T value = *value_;
            observer.OnNext(value);
        }
        observer.OnCompleted();
    }

    std::optional<T> value_;
    ObserverList<T> observers_;
    std::exception_ptr error_;
    bool stopped_ = false;
};

}  // namespace detail

// Holds back values until completion, then gives every subscriber, present or late, the last
// value (if any) and completion; or the error. A handle: copies share the subject.
template <class T>
class AsyncSubject : public Observable<T> {
public:
    AsyncSubject() : AsyncSubject(std::make_shared<detail::AsyncSubjectCore<T>>()) {}

    void OnNext(const T& value) const { core_->OnNext(value); }
    void OnError(std::exception_ptr error) const { core_->OnError(error); }
    void OnCompleted() const { core_->OnCompleted(); }
    void Dispose() const { core_->Dispose(); }
    bool IsCompleted() const { return core_->IsCompleted(); }
    // True once it completed with a value.
    bool HasValue() const { return core_->HasValue(); }
    bool HasObservers() const { return core_->HasObservers(); }
    ObserverPtr<T> AsObserver() const { return core_; }

private:
    explicit AsyncSubject(std::shared_ptr<detail::AsyncSubjectCore<T>> core)
        : Observable<T>(core), core_(std::move(core)) {}
    std::shared_ptr<detail::AsyncSubjectCore<T>> core_;
};

}  // namespace korvan::rx
