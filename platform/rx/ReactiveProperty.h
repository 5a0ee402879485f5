#pragma once
// Reactive properties: a current value that tells its subscribers when it changes.
//
// A new subscriber gets the current value at once, then only changes of value (by == or the
// given comparer); SetValueAndForceNotify repeats even an equal value. Subscribers hear values
// in subscription order, synchronously. A subscriber that sets the property while it is being
// notified starts a new round for everyone; the rest of the stale round is dropped, so every
// subscriber ends with the latest value.

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>

#include "platform/rx/Observable.h"
#include "platform/rx/detail/ObserverList.h"

namespace korvan::rx {

// A read-only view of a property: its value and its stream.
template <class T>
class IReadOnlyReactiveProperty : public IObservable<T> {
public:
    // Fails with std::logic_error while there is no value yet (a property made from a stream
    // without an initial value, before the stream's first value).
    virtual const T& Value() const = 0;
    virtual bool HasValue() const = 0;
};

namespace detail {

template <class T>
class PropertyCore final : public IReadOnlyReactiveProperty<T>, public std::enable_shared_from_this<PropertyCore<T>> {
public:
    using Equals = std::function<bool(const T&, const T&)>;
    using EqualsFunction = bool (*)(const T&, const T&);

    PropertyCore(std::optional<T> initialValue, EqualsFunction equals)
        : value_(std::move(initialValue)), equalsFunction_(equals) {}
    PropertyCore(std::optional<T> initialValue, Equals equals)
        : value_(std::move(initialValue)), equals_(std::make_unique<Equals>(std::move(equals))) {}
    ~PropertyCore() override {
        if (source_) source_->Dispose();
    }

    const T& Value() const override {
        if (!value_) throw std::logic_error("the reactive property has no value yet");
        return *value_;
    }
    bool HasValue() const override { return value_.has_value(); }

    [[nodiscard]] DisposablePtr Subscribe(ObserverPtr<T> observer) override {
        if (disposed_) {
            observer->OnCompleted();
            return Disposable::Empty();
        }
        if (stopped_) {
            if (value_) {
                const T current = *value_;
                observer->OnNext(current);
            }
            if (error_)
                observer->OnError(error_);
            else
                observer->OnCompleted();
            return Disposable::Empty();
        }
        // Registered before the current value goes out, so a change made by the subscriber in
        // reaction to it reaches the subscriber too.
        auto subscription = EntrySubscription<PropertyCore, T>(this->shared_from_this(), observers_.Add(observer));
        if (value_) {
            const T current = *value_;
            try {
                observer->OnNext(current);
            } catch (...) {
                subscription->Dispose();
                throw;
            }
        }
        return subscription;
    }
    void Unsubscribe(const typename ObserverList<T>::EntryPtr& entry) { observers_.Remove(entry); }

    void Set(const T& value) {
        if (value_ && (equalsFunction_ ? equalsFunction_(*value_, value) : (*equals_)(*value_, value))) return;
        SetAndNotify(value);
    }
    void SetAndNotify(const T& value) {
        value_ = value;
        if (disposed_ || stopped_) return;
        const uint64_t round = ++round_;
        const T current = *value_;  // subscribers may set the property while this goes out
        observers_.ForEach([&](IObserver<T>& observer) {
            if (round_ != round) return false;
            observer.OnNext(current);
            return true;
        });
    }

    void Dispose() {
        if (disposed_) return;
        disposed_ = true;
        ReleaseSource();
        observers_.Terminate([](IObserver<T>& observer) { observer.OnCompleted(); });
    }
    bool IsDisposed() const { return disposed_; }

    // For properties made from a stream: the subscription they own, and its end.
    void AttachSource(DisposablePtr subscription) {
        if (disposed_)
            subscription->Dispose();
        else
            source_ = std::move(subscription);
    }
    void OnSourceError(std::exception_ptr error) {
        if (stopped_ || disposed_) return;
        stopped_ = true;
        error_ = error;
        observers_.Terminate([&](IObserver<T>& observer) { observer.OnError(error); });
    }
    void OnSourceCompleted() {
        if (stopped_ || disposed_) return;
        stopped_ = true;
        observers_.Terminate([](IObserver<T>& observer) { observer.OnCompleted(); });
    }

private:
    void ReleaseSource() {
        auto source = std::move(source_);
        source_.reset();
        if (source) source->Dispose();
    }

    std::optional<T> value_;
    // The comparer: a plain function (==) or, for a comparer given as a function object, that.
    EqualsFunction equalsFunction_ = nullptr;
    std::unique_ptr<Equals> equals_;
    ObserverList<T> observers_;
    DisposablePtr source_;
    std::exception_ptr error_;
    uint64_t round_ = 0;
    bool stopped_ = false;   // the source stream ended
    bool disposed_ = false;
};

template <class T>
bool DefaultEquals(const T& a, const T& b) {
    return a == b;
}

}  // namespace detail

// A read-only handle on a property. Copies share the property; the property lives as long as
// some handle to it does, and a property made from a stream stops following the stream then.
// Subscriptions do not keep it alive.
template <class T>
class ReadOnlyReactiveProperty : public Observable<T> {
public:
    ReadOnlyReactiveProperty() = default;  // an empty handle
    explicit ReadOnlyReactiveProperty(std::shared_ptr<IReadOnlyReactiveProperty<T>> property)
        : Observable<T>(std::move(property)) {}

    const T& Value() const { return Property().Value(); }
    bool HasValue() const { return Property().HasValue(); }

protected:
    // The handle keeps only its stream's pointer, which always points at a property here.
    IReadOnlyReactiveProperty<T>& Property() const {
        return static_cast<IReadOnlyReactiveProperty<T>&>(*this->Source());
    }
};

// A settable property. Types without == need a comparer. Slicing to ReadOnlyReactiveProperty<T>
// gives the read-only view. Dispose completes the subscribers; afterwards new subscribers are
// completed at once and setting notifies nobody. Main thread only.
template <class T>
class ReactiveProperty : public ReadOnlyReactiveProperty<T> {
public:
    using Equals = std::function<bool(const T&, const T&)>;

    ReactiveProperty()
        requires(std::default_initializable<T> && std::equality_comparable<T>)
        : ReactiveProperty(T{}) {}
    explicit ReactiveProperty(T initialValue)
        requires std::equality_comparable<T>
        : ReactiveProperty(std::make_shared<detail::PropertyCore<T>>(std::move(initialValue), &detail::DefaultEquals<T>),
                           CoreTag{}) {}
    ReactiveProperty(T initialValue, Equals equals)
        : ReactiveProperty(std::make_shared<detail::PropertyCore<T>>(std::move(initialValue), std::move(equals)),
                           CoreTag{}) {}

    // Notifies only when the value differs from the current one.
    void SetValue(const T& value) const { Core().Set(value); }
    // Notifies even when the value equals the current one (a record edited in place).
    void SetValueAndForceNotify(const T& value) const { Core().SetAndNotify(value); }
    void Dispose() const { Core().Dispose(); }
    bool IsDisposed() const { return Core().IsDisposed(); }
    ReadOnlyReactiveProperty<T> AsReadOnly() const { return *this; }

private:
    struct CoreTag {};  // keeps this from competing with ReactiveProperty(T) for T = shared_ptr
    ReactiveProperty(std::shared_ptr<detail::PropertyCore<T>> core, CoreTag)
        : ReadOnlyReactiveProperty<T>(std::move(core)) {}
    detail::PropertyCore<T>& Core() const { return static_cast<detail::PropertyCore<T>&>(this->Property()); }
};

namespace detail {

template <class T>
ReadOnlyReactiveProperty<T> MakeStreamProperty(const Observable<T>& source, std::optional<T> initialValue) {
    static_assert(std::equality_comparable<T>, "ToReadOnlyReactiveProperty needs T ==");
    auto core = std::make_shared<PropertyCore<T>>(std::move(initialValue), &DefaultEquals<T>);
    std::weak_ptr<PropertyCore<T>> weak = core;
    core->AttachSource(source.Subscribe(MakeObserver<T>(
        [weak](const T& value) {
            if (auto core = weak.lock()) core->Set(value);
        },
        [weak](std::exception_ptr error) {
            if (auto core = weak.lock()) core->OnSourceError(error);
        },
        [weak] {
            if (auto core = weak.lock()) core->OnSourceCompleted();
        })));
    return ReadOnlyReactiveProperty<T>(core);
}

}  // namespace detail

namespace detail {

template <class TIn, class TOut, class F>
class MappedPropertyCore final : public IReadOnlyReactiveProperty<TOut> {
public:
    MappedPropertyCore(ReadOnlyReactiveProperty<TIn> source, F selector)
        : source_(std::move(source)), selector_(std::move(selector)) {}

    const TOut& Value() const override {
        value_ = selector_(source_.Value());
        return *value_;
    }
    bool HasValue() const override { return source_.HasValue(); }

    [[nodiscard]] DisposablePtr Subscribe(ObserverPtr<TOut> observer) override {
        return source_.Subscribe(MakeObserver<TIn>(
            [observer, selector = selector_, last = std::optional<TOut>()](const TIn& value) mutable {
                TOut mapped = selector(value);
                if (last && *last == mapped) return;
                last = mapped;
                observer->OnNext(mapped);
            },
            [observer](std::exception_ptr error) { observer->OnError(error); },
            [observer] { observer->OnCompleted(); }));
    }

private:
    ReadOnlyReactiveProperty<TIn> source_;
    F selector_;
    mutable std::optional<TOut> value_;  // what the last Value() worked out
};

}  // namespace detail

// A read-only property whose value is `selector(source's value)`, worked out when asked. It holds
// no subscription of its own: each subscriber follows the source through its own chain, hearing
// the mapped current value, then each change of it (by ==), and the source's end. Cheaper than
// Select(...).ToReadOnlyReactiveProperty() for a property that is seldom watched.
template <class T, class F>
auto MapProperty(const ReadOnlyReactiveProperty<T>& source, F selector) {
    using TOut = std::decay_t<std::invoke_result_t<F&, const T&>>;
    static_assert(std::equality_comparable<TOut>, "MapProperty needs the mapped type's ==");
    return ReadOnlyReactiveProperty<TOut>(
        std::make_shared<detail::MappedPropertyCore<T, TOut, F>>(source, std::move(selector)));
}

// A property that follows the stream from now on: it subscribes at once and holds the latest
// value, notifying only changes. Without an initial value it has none until the stream's first.
// The stream's end passes to the subscribers; late subscribers get the last value, then that end.
template <class T>
auto Observable<T>::ToReadOnlyReactiveProperty() const {
    return detail::MakeStreamProperty<T>(*this, std::nullopt);
}

template <class T>
auto Observable<T>::ToReadOnlyReactiveProperty(T initialValue) const {
    return detail::MakeStreamProperty<T>(*this, std::move(initialValue));
}

}  // namespace korvan::rx
