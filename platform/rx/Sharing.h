#pragma once
// Sharing one subscription of a source among many subscribers.

#include <memory>

#include "platform/rx/Observable.h"
#include "platform/rx/Subject.h"

namespace korvan::rx {

// Subscribers attach to an inner subject; Connect subscribes that subject to the source, once,
// until the result is disposed. The subject is the same for the handle's whole life, so after
// the source ended, later subscribers get its terminal signal at once, and the source is never
// subscribed again: a finished request is not sent a second time. A handle: copies share it.
template <class T>
class ConnectableObservable : public Observable<T> {
public:
    explicit ConnectableObservable(Observable<T> source) : ConnectableObservable(std::make_shared<Core>(std::move(source))) {}

    // Connecting again while connected returns the same connection; after the source ended,
    // connecting does nothing.
    [[nodiscard]] DisposablePtr Connect() const {
        if (core_->connection) return core_->connection;
        if (core_->ended) return Disposable::Empty();
        auto subscription = std::make_shared<DisposablePtr>();
        auto connection = Disposable::Create([weak = std::weak_ptr(core_), subscription] {
            if (*subscription) (*subscription)->Dispose();
            if (auto core = weak.lock()) core->connection.reset();
        });
        core_->connection = connection;
        // Ended is set before the subject passes the terminal signal on, so that a subscriber
        // reacting to it cannot reconnect. The core is held weakly: a hot source holds this
        // observer, and the core holds the source.
        std::weak_ptr<Core> weak = core_;
        auto subject = core_->subject;
        *subscription = core_->source.Subscribe(detail::MakeObserver<T>(
            [subject](const T& value) { subject.OnNext(value); },
            [subject, weak](std::exception_ptr error) {
                if (auto core = weak.lock()) core->ended = true;
                subject.OnError(error);
            },
            [subject, weak] {
                if (auto core = weak.lock()) core->ended = true;
                subject.OnCompleted();
            }));
        return connection;
    }

    // Connects when the first subscriber arrives and disconnects when the last one leaves. Once
    // the source ended, a subscriber gets its outcome and nothing connects again.
    Observable<T> RefCount() const {
        return Observable<T>::Create([core = core_, self = *this](const ObserverPtr<T>& observer) {
            auto subscription = core->subject.Subscribe(observer);
            if (core->ended) return subscription;
            if (++core->subscribers == 1) core->refConnection = self.Connect();
            return Disposable::Create([core, subscription] {
                subscription->Dispose();
                if (--core->subscribers == 0 && core->refConnection) {
                    auto connection = std::move(core->refConnection);
                    core->refConnection.reset();
                    connection->Dispose();
                }
            });
        });
    }

private:
    struct Core {
        explicit Core(Observable<T> from) : source(std::move(from)) {}
        Observable<T> source;
        Subject<T> subject;
        DisposablePtr connection;
        DisposablePtr refConnection;
        int subscribers = 0;
        bool ended = false;  // the source completed or failed
    };
    explicit ConnectableObservable(std::shared_ptr<Core> core) : Observable<T>(core->subject), core_(std::move(core)) {}
    std::shared_ptr<Core> core_;
};

template <class T>
auto Observable<T>::Publish() const {
    return ConnectableObservable<T>(*this);
}

template <class T>
auto Observable<T>::Share() const {
    return Publish().RefCount();
}

}  // namespace korvan::rx
