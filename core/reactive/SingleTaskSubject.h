#pragma once
// A subject for the single result of one task, such as a download: one value, then one ending.

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

#include "platform/rx/Disposable.h"
#include "platform/rx/Observable.h"
#include "platform/rx/ReplaySubject.h"

namespace korvan {

// The task pushes its result with OnNext and then OnCompleted (or only OnError); the first value
// and the first ending pass, later signals are dropped. Subscribers, also late ones, get the
// value and the ending replayed.
//
// Nobody left to want the result is handled through the two callbacks:
// - a value arriving while nobody is subscribed goes to `completedWithoutSubscribersCallback`,
//   which releases it (a downloaded texture nobody wants is destroyed there);
// - when the last subscriber leaves before the task ended, the subject is cancelled: it stops and
//   calls `cancelledCallback` (downloaders cancel their web request there). Subscribing after
//   that fails the subscriber with std::logic_error "Already cancelled".
// Dispose drops the buffered signals and the subscribers without a signal. When the task had not
// ended, it cancels through `cancelledCallback`, or without one hands the default value of T to
// `completedWithoutSubscribersCallback`. Afterwards the callbacks are released and subscribing
// yields an empty handle and no signal.
//
// A handle: copies share the subject. The callbacks are held until Dispose, so a callback that
// captures a handle of its own subject keeps it alive until then. Main thread only.
template <class T>
class SingleTaskSubject : public rx::Observable<T> {
public:
    explicit SingleTaskSubject(std::function<void(const T&)> completedWithoutSubscribersCallback,
                               std::function<void()> cancelledCallback = {})
        : SingleTaskSubject(Core::Make(std::move(completedWithoutSubscribersCallback), std::move(cancelledCallback))) {}

    void OnNext(const T& value) const { core_->OnNext(value); }
    void OnError(std::exception_ptr error) const { core_->OnError(error); }
    void OnCompleted() const { core_->OnCompleted(); }
    void Dispose() const { core_->Dispose(); }
    // For task.Subscribe(subject.AsObserver()).
    rx::ObserverPtr<T> AsObserver() const { return core_; }

    // Stopped: ended, cancelled or disposed. Cancelled: the subscribers left before the end.
    bool IsStopped() const { return core_->isStopped; }
    bool IsCancelled() const { return core_->isCancelled; }

private:
    class Core final : public rx::IObservable<T>, public rx::IObserver<T>, public std::enable_shared_from_this<Core> {
    public:
        static std::shared_ptr<Core> Make(std::function<void(const T&)> completedWithoutSubscribers,
                                          std::function<void()> cancelled) {
            auto core = std::make_shared<Core>();
            core->completedWithoutSubscribersCallback_ = std::move(completedWithoutSubscribers);
            core->cancelledCallback_ = std::move(cancelled);
            std::weak_ptr<Core> weak = core;
            // Subscribed first, so it sees a value before any subscriber can react to it. Errors
            // stay in the buffer for the subscribers, late ones included.
            core->subscription_ = core->sourceSubject_->Subscribe(
                [weak](const T& value) {
                    auto self = weak.lock();
                    if (self && !self->hasSubscribers_ && self->completedWithoutSubscribersCallback_)
                        self->completedWithoutSubscribersCallback_(value);
                },
                [](std::exception_ptr) {});
            return core;
        }

        DisposablePtr Subscribe(rx::ObserverPtr<T> observer) override {
            if (!sourceSubject_) return Disposable::Empty();
            if (isCancelled) {
                observer->OnError(std::make_exception_ptr(std::logic_error("Already cancelled")));
                return Disposable::Empty();
            }
            ++subscribers_;
            hasSubscribers_ = true;
            // Held by the subscriber's handle, so the subject lives while anybody listens.
            auto inner = sourceSubject_->Subscribe(std::move(observer));
            return Disposable::Create([self = this->shared_from_this(), inner] {
                inner->Dispose();
                self->OnSubscriberLeft();
            });
        }

        void OnNext(const T& value) override {
            if (isStopped || hasValue_ || !sourceSubject_) return;
            hasValue_ = true;
            sourceSubject_->OnNext(value);
        }
        // Stopped before the ending goes out, so a subscriber that leaves on it does not cancel.
        void OnError(std::exception_ptr error) override {
            if (isStopped || !sourceSubject_) return;
            isStopped = true;
            sourceSubject_->OnError(error);
        }
        void OnCompleted() override {
            if (isStopped || !sourceSubject_) return;
            isStopped = true;
            sourceSubject_->OnCompleted();
        }

        void Dispose() {
            if (!sourceSubject_) return;
            auto source = std::move(*sourceSubject_);
            sourceSubject_.reset();
            if (auto watch = std::exchange(subscription_, nullptr)) watch->Dispose();
            source.Dispose();
            auto completedWithoutSubscribers = std::exchange(completedWithoutSubscribersCallback_, nullptr);
            auto cancelled = std::exchange(cancelledCallback_, nullptr);
            if (isStopped) return;
            isStopped = true;
            if (cancelled) {
                isCancelled = true;
                cancelled();
            } else if (completedWithoutSubscribers) {
                completedWithoutSubscribers(T{});
            }
        }

        bool isStopped = false;
        bool isCancelled = false;

    private:
        void OnSubscriberLeft() {
            if (--subscribers_ > 0) return;
            hasSubscribers_ = false;
            if (isStopped || !sourceSubject_) return;
            isCancelled = true;
            isStopped = true;
            if (cancelledCallback_) cancelledCallback_();
        }

        std::optional<rx::ReplaySubject<T>> sourceSubject_{std::in_place, 1};  // none once disposed
        DisposablePtr subscription_;  // the watch for values nobody wants
        std::function<void(const T&)> completedWithoutSubscribersCallback_;
        std::function<void()> cancelledCallback_;
        int subscribers_ = 0;
        bool hasValue_ = false;
        bool hasSubscribers_ = false;
    };

    explicit SingleTaskSubject(std::shared_ptr<Core> core) : rx::Observable<T>(core), core_(std::move(core)) {}
    std::shared_ptr<Core> core_;
};

}  // namespace korvan
