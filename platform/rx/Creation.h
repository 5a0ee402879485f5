#pragma once
// Cold streams made from values, functions and event handlers.

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

#include "platform/rx/Observable.h"

namespace korvan::rx {

// Observable<T>::Create: `subscribe(observer)` runs once per subscription.
template <class T, class F>
Observable<T> Create(F subscribe) {
    return Observable<T>::Create(std::move(subscribe));
}

// Calls `factory` at each subscription and subscribes to the stream it returns; a factory that
// throws fails that subscription.
template <class F>
auto Defer(F factory) {
    using Handle = std::decay_t<std::invoke_result_t<F&>>;
    using T = typename Handle::ValueType;
    return Observable<T>::Create([factory = std::move(factory)](const ObserverPtr<T>& observer) mutable -> DisposablePtr {
        Observable<T> source;
        try {
            source = factory();
        } catch (...) {
            observer->OnError(std::current_exception());
            return nullptr;
        }
        return source.Subscribe(observer);
    });
}

// One value, then completion, during the subscribe call.
template <class T>
Observable<std::decay_t<T>> Return(T&& value) {
    using V = std::decay_t<T>;
    return Observable<V>::Create([value = V(std::forward<T>(value))](const ObserverPtr<V>& observer) {
        observer->OnNext(value);
        observer->OnCompleted();
    });
}

template <class T>
Observable<T> Empty() {
    return Observable<T>::Create([](const ObserverPtr<T>& observer) { observer->OnCompleted(); });
}

template <class T>
Observable<T> Never() {
    return Observable<T>::Create([](const ObserverPtr<T>&) {});
}

template <class T>
Observable<T> Throw(std::exception_ptr error) {
    return Observable<T>::Create([error](const ObserverPtr<T>& observer) { observer->OnError(error); });
}

template <class T, class E>
    requires(!std::is_same_v<std::decay_t<E>, std::exception_ptr>)
Observable<T> Throw(E&& exception) {
    return Throw<T>(std::make_exception_ptr(std::forward<E>(exception)));
}

namespace detail {
template <class T, class Add>
auto MakeEventHandler(const ObserverPtr<T>& observer) {
    if constexpr (std::is_same_v<T, Unit> && std::is_invocable_v<Add&, std::function<void()>>) {
        return std::function<void()>([observer] { observer->OnNext(Unit{}); });
    } else {
        return std::function<void(const T&)>([observer](const T& value) { observer->OnNext(value); });
    }
}
}  // namespace detail

// Adapts an event: each subscription calls `addHandler(handler)`, which returns a token, and its
// disposal calls `removeHandler(token)`. The handler takes a const T& (nothing for T = Unit when
// the event's handlers take nothing). An event never ends on its own.
template <class T, class Add, class Remove>
Observable<T> FromEvent(Add addHandler, Remove removeHandler) {
    return Observable<T>::Create([addHandler = std::move(addHandler), removeHandler = std::move(removeHandler)](
                                     const ObserverPtr<T>& observer) mutable -> DisposablePtr {
        auto token = addHandler(detail::MakeEventHandler<T, Add>(observer));
        return Disposable::Create([removeHandler, token = std::move(token)]() mutable { removeHandler(token); });
    });
}

// As above, for events whose `addHandler` returns the DisposablePtr that removes the handler.
template <class T, class Add>
Observable<T> FromEvent(Add addHandler) {
    return Observable<T>::Create([addHandler = std::move(addHandler)](const ObserverPtr<T>& observer) mutable -> DisposablePtr {
        return addHandler(detail::MakeEventHandler<T, Add>(observer));
    });
}

}  // namespace korvan::rx
