#pragma once
// Sharing one subscription of a source among many subscribers.

#include <memory>

#include "platform/rx/Observable.h"
#include "platform/rx/Subject.h"

namespace korvan::rx {

// Subscribers attach to an inner subject; Connect subscribes that subject to the source, once,
// until the result is disposed. The subject is the same for the handle's whole life, so after
// the source ended, later subscribers get its terminal signal at once. A handle: copies share it.
template <class T>
class ConnectableObservable : public Observable<T> {
public:
    explicit ConnectableObservable(Observable<T> source) : ConnectableObservable(std::make_shared<Core>(std::move(source))) {}

    // Connecting again while connected returns the same connection.
    DisposablePtr Connect() const {
        if (core_->connection) return core_->connection;
        auto subscription = std::make_shared<DisposablePtr>();
        auto connection = Disposable::Create([weak = std::weak_ptr(core_), subscription] {
            if (*subscription) (*subscription)->Dispose();
            if (auto core = weak.lock()) core->connection.reset();
        });
        core_->connection = connection;
        *subscription = core_->source.Subscribe(core_->subject.AsObserver());
        return connection;
    }

    // Connects when the first subscriber arrives and disconnects when the last one leaves.
    Observable<T> RefCount() const {
        return Observable<T>::Create([core = core_, self = *this](const ObserverPtr<T>& observer) {
            auto subscription = core->subject.Subscribe(observer);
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
