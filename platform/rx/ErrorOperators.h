#pragma once
// Recovering from errors: continue with another stream, or subscribe again.

#include <memory>
#include <stdexcept>
#include <type_traits>

#include "platform/rx/Observable.h"
#include "platform/rx/SerialDisposable.h"
#include "platform/rx/detail/Scheduling.h"

namespace korvan::rx {
namespace detail {

// Whether `error` holds an E (or a type derived from it); E = void matches every error.
template <class E>
bool ErrorIs(const std::exception_ptr& error) {
    if constexpr (std::is_void_v<E>) {
        return true;
    } else {
        try {
            std::rethrow_exception(error);
        } catch (const E&) {
            return true;
        } catch (...) {
            return false;
        }
    }
}

}  // namespace detail

// On an error of type E, continues with the stream `handler(error)` returns (an empty handle
// completes). Other errors pass on. With E = void the handler takes the std::exception_ptr;
// otherwise a const E&. A handler that throws fails the stream with its exception.
template <class T>
template <class E, class F>
auto Observable<T>::Catch(F handler) const {
    return Observable<T>::Create([source = *this, handler = std::move(handler)](const ObserverPtr<T>& observer) {
        auto serial = std::make_shared<SerialDisposable>();
        serial->Set(source.Subscribe(detail::MakeObserver<T>(
            [observer](const T& value) { observer->OnNext(value); },
            [observer, handler, weak = std::weak_ptr(serial)](std::exception_ptr error) mutable {
                Observable<T> next;
                try {
                    if constexpr (std::is_void_v<E>) {
                        next = handler(error);
                    } else {
                        bool matched = false;
                        try {
                            std::rethrow_exception(error);
                        } catch (const E& typed) {
                            matched = true;
                            next = handler(typed);
                        } catch (...) {
                        }
                        if (!matched) {
                            observer->OnError(error);
                            return;
                        }
                    }
                } catch (...) {
                    observer->OnError(std::current_exception());
                    return;
                }
                if (!next) {
                    observer->OnCompleted();
                    return;
                }
                auto subscription = next.Subscribe(observer);
                if (auto serial = weak.lock())
                    serial->Set(subscription);
                else
                    subscription->Dispose();
            },
            [observer] { observer->OnCompleted(); })));
        return serial;
    });
}

namespace detail {

template <class T, class E>
class RetryState : public std::enable_shared_from_this<RetryState<T, E>> {
public:
    RetryState(Observable<T> source, ObserverPtr<T> observer, int count, double delay, Clock clock)
        : source_(std::move(source)), observer_(std::move(observer)), count_(count), delay_(delay), clock_(clock) {}

    // A source that fails inside its subscribe call is subscribed again by this loop rather than
    // by recursion, so a high count cannot exhaust the stack.
    void SubscribeSource() {
        do {
            again_ = false;
            failed_ = false;
            ++attempts_;
            subscribing_ = true;
            std::weak_ptr<RetryState> weak = this->shared_from_this();
            auto subscription = source_.Subscribe(MakeObserver<T>(
                [observer = observer_](const T& value) { observer->OnNext(value); },
                [weak](std::exception_ptr error) {
                    if (auto self = weak.lock()) self->OnSourceError(error);
                },
                [observer = observer_] { observer->OnCompleted(); }));
            subscribing_ = false;
            // A subscription that already failed is over; the serial then holds the pending delay.
            if (!failed_ && !stopped_) serial_.Set(subscription);
        } while (again_ && !stopped_);
    }

    void Dispose() {
        stopped_ = true;
        serial_.Dispose();
    }

private:
    void OnSourceError(std::exception_ptr error) {
        if (stopped_) return;
        failed_ = true;
        if (!ErrorIs<E>(error) || attempts_ >= count_) {
            stopped_ = true;
            observer_->OnError(error);
            return;
        }
        if (delay_ > 0) {
            std::weak_ptr<RetryState> weak = this->shared_from_this();
            serial_.Set(ScheduleAfter(delay_, clock_, [weak] {
                if (auto self = weak.lock()) self->SubscribeSource();
            }));
        } else if (subscribing_) {
            again_ = true;
        } else {
            serial_.Set(nullptr);
            SubscribeSource();
        }
    }

    Observable<T> source_;
    ObserverPtr<T> observer_;
    int count_;
    double delay_;
    Clock clock_;
    SerialDisposable serial_;  // the current subscription or the pending delay
    int attempts_ = 0;
    bool subscribing_ = false;
    bool again_ = false;
    bool failed_ = false;
    bool stopped_ = false;
};

}  // namespace detail

// On an error of type E (every error with E = void), subscribes again after `delaySeconds`, up to
// `count` subscriptions in all, the first one included: Retry(3) subscribes at most three times
// and passes on the third error. Other errors pass on at once. Fails with std::invalid_argument
// when count < 1.
template <class T>
template <class E>
auto Observable<T>::Retry(int count, double delaySeconds, Clock clock) const {
    if (count < 1) throw std::invalid_argument("Retry: count must be at least 1");
    return Observable<T>::Create([source = *this, count, delaySeconds, clock](const ObserverPtr<T>& observer) {
        auto state = std::make_shared<detail::RetryState<T, E>>(source, observer, count, delaySeconds, clock);
        state->SubscribeSource();
        return Disposable::Create([state] { state->Dispose(); });
    });
}

}  // namespace korvan::rx
