/*
 * Builds derived streams from an existing one. Each operator returns a new Observable whose Create
 * callback holds a copy of the source and subscribes to it only when somebody subscribes to the
 * result. Operators that only act on values hand detail::Forward a handler for them, while First,
 * Do and Finally build a full observer because they also act on errors or completion. Memory
 * between values, as in Skip, Take, Pairwise and DistinctUntilChanged, lives in the captures of
 * that handler, which is created per subscription, so subscribers do not share counters or
 * previous values.
 */
#pragma once
// Operators that work value by value: transform, filter, count, observe.
// A selector, predicate or side effect that throws fails the stream with that exception.

#include <concepts>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "platform/rx/Errors.h"
#include "platform/rx/Observable.h"

namespace korvan::rx {

// What Pairwise emits: each value with the one before it.
template <class T>
struct Pair {
    T Previous;
    T Current;
    // For a T without its own ==, the defaulted operator is deleted instead of failing to compile,
    // so Pairwise still works on such types.
    friend bool operator==(const Pair&, const Pair&) = default;
};

namespace detail {
// Answers false by default; the specialization below matches shared_ptr, which lets OfType reject
// other element types at compile time.
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
}  // namespace detail

// R is decayed so that a selector returning a reference still yields a stream of values: one
// returning const std::string& gives an Observable<std::string>.
template <class T>
template <class F>
auto Observable<T>::Select(F selector) const {
    using R = std::decay_t<std::invoke_result_t<F&, const T&>>;
    static_assert(!std::is_void_v<R>, "Select needs a selector that returns a value");
    return Observable<R>::Create([source = *this, selector = std::move(selector)](const ObserverPtr<R>& observer) {
        return source.Subscribe(detail::Forward<T>(observer, [selector](const T& value, IObserver<R>& downstream) mutable {
            // The optional lets the result be constructed inside the try and used after it,
            // without R needing a default constructor. OnNext stays outside the try, so an
            // exception thrown downstream is not reported as a failure of the selector.
            std::optional<R> result;
            try {
                result.emplace(selector(value));
            } catch (...) {
                downstream.OnError(std::current_exception());
                return;
            }
            downstream.OnNext(*result);
        }));
    });
}

template <class T>
template <class F>
auto Observable<T>::Where(F predicate) const {
    return Observable<T>::Create([source = *this, predicate = std::move(predicate)](const ObserverPtr<T>& observer) {
        // The handler gets its own copy of the predicate and is mutable, so a predicate with state
        // starts afresh for each subscription.
        return source.Subscribe(detail::Forward<T>(observer, [predicate](const T& value, IObserver<T>& downstream) mutable {
            bool passes = false;
            try {
                // The cast also admits predicates whose result converts to bool only explicitly.
                passes = static_cast<bool>(predicate(value));
            } catch (...) {
                downstream.OnError(std::current_exception());
                return;
            }
            if (passes) downstream.OnNext(value);
        }));
    });
}

template <class T>
template <class U>
auto Observable<T>::OfType() const {
    static_assert(detail::IsSharedPtr<T>::value, "OfType works on streams of shared_ptr");
    using R = std::shared_ptr<U>;
    return Observable<R>::Create([source = *this](const ObserverPtr<R>& observer) {
        return source.Subscribe(detail::Forward<T>(observer, [](const T& value, IObserver<R>& downstream) {
            // The cast gives an empty pointer both for an object that is not a U and for a null
            // element, so nulls are dropped as well. The pointer passed on shares ownership with
            // the original.
            if (auto cast = std::dynamic_pointer_cast<U>(value)) downstream.OnNext(cast);
        }));
    });
}

template <class T>
template <class Equals>
auto Observable<T>::DistinctUntilChanged(Equals equals) const {
    return Observable<T>::Create([source = *this, equals = std::move(equals)](const ObserverPtr<T>& observer) {
        return source.Subscribe(detail::Forward<T>(
            observer, [equals, last = std::optional<T>()](const T& value, IObserver<T>& downstream) mutable {
                bool same = false;
                try {
                    // `last` is empty until something has been passed on, so the first value goes
                    // through without calling equals.
                    same = last.has_value() && static_cast<bool>(equals(*last, value));
                } catch (...) {
                    downstream.OnError(std::current_exception());
                    return;
                }
                if (same) return;
                // Only forwarded values are remembered, which matters for tolerant comparers: if
                // equals accepts a difference of 1, the input 1, 2, 3 emits 1 and 3, because 3 is
                // compared with 1 and not with the dropped 2. With plain equality, 1, 1, 2, 1
                // emits 1, 2, 1.
                last = value;
                downstream.OnNext(value);
            }));
    });
}

template <class T>
auto Observable<T>::DistinctUntilChanged() const {
    static_assert(std::equality_comparable<T>, "DistinctUntilChanged without a comparer needs T ==");
    return DistinctUntilChanged([](const T& a, const T& b) { return a == b; });
}

template <class T>
template <class... Values>
auto Observable<T>::StartWith(Values&&... values) const {
    // The arguments are converted to T once, when StartWith is called; each subscriber then
    // receives the same stored values.
    std::vector<T> first{T(std::forward<Values>(values))...};
    return Observable<T>::Create([source = *this, first = std::move(first)](const ObserverPtr<T>& observer) {
        // These go out before the source is subscribed, otherwise a source that emits during
        // Subscribe would get ahead of them.
        for (const auto& value : first) observer->OnNext(value);
        return source.Subscribe(observer);
    });
}

template <class T>
auto Observable<T>::Skip(int count) const {
    return Observable<T>::Create([source = *this, count](const ObserverPtr<T>& observer) {
        return source.Subscribe(
            detail::Forward<T>(observer, [remaining = count](const T& value, IObserver<T>& downstream) mutable {
                // Skip(2) on 5, 6, 7 emits only 7. A zero or negative count skips nothing.
                if (remaining > 0) {
                    --remaining;
                    return;
                }
                downstream.OnNext(value);
            }));
    });
}

template <class T>
auto Observable<T>::Take(int count) const {
    return Observable<T>::Create([source = *this, count](const ObserverPtr<T>& observer) -> DisposablePtr {
        // Nothing is wanted, so the result completes without ever subscribing to the source, and
        // there is nothing to dispose.
        if (count <= 0) {
            observer->OnCompleted();
            return nullptr;
        }
        return source.Subscribe(
            detail::Forward<T>(observer, [remaining = count](const T& value, IObserver<T>& downstream) mutable {
                if (remaining <= 0) return;
                // Counted before the value is passed on: if a Take(1) subscriber makes the source
                // emit again from inside its handler, the nested value already finds 0 left and is
                // dropped.
                --remaining;
                downstream.OnNext(value);
                // Completion follows the last wanted value at once; waiting for the source could
                // take forever.
                if (remaining == 0) downstream.OnCompleted();
            }));
    });
}

template <class T>
auto Observable<T>::First() const {
    return Observable<T>::Create([source = *this](const ObserverPtr<T>& observer) {
        // The first value is followed immediately by completion. If the source completes without
        // having produced a value, the subscriber gets an EmptySequenceException as an error
        // instead of a completion.
        return source.Subscribe(detail::MakeObserver<T>(
            [observer](const T& value) {
                observer->OnNext(value);
                observer->OnCompleted();
            },
            [observer](std::exception_ptr error) { observer->OnError(error); },
            [observer] { observer->OnError(std::make_exception_ptr(EmptySequenceException())); }));
    });
}

template <class T>
auto Observable<T>::Pairwise() const {
    using R = Pair<T>;
    return Observable<R>::Create([source = *this](const ObserverPtr<R>& observer) {
        return source.Subscribe(
            detail::Forward<T>(observer, [previous = std::optional<T>()](const T& value, IObserver<R>& downstream) mutable {
                // The first value is only stored, so 1, 4, 9 emits {1, 4} and {4, 9}, and a source
                // with fewer than two values emits no pair.
                if (!previous) {
                    previous = value;
                    return;
                }
                // The pair must be built before `previous` is overwritten. `previous` is in turn
                // updated before OnNext, so a value arriving from inside the subscriber's handler
                // is paired with this one.
                R pair{*previous, value};
                previous = value;
                downstream.OnNext(pair);
            }));
    });
}

template <class T>
template <class OnNext>
auto Observable<T>::Do(OnNext onNext) const {
    // The short form delegates with empty error and completion callbacks, so those signals pass
    // through unchanged.
    return Do(std::move(onNext), [](std::exception_ptr) {}, [] {});
}

template <class T>
template <class OnNext, class OnError, class OnCompleted>
auto Observable<T>::Do(OnNext onNext, OnError onError, OnCompleted onCompleted) const {
    return Observable<T>::Create([source = *this, onNext, onError, onCompleted](const ObserverPtr<T>& observer) {
        // Each callback runs before its signal is forwarded, so the side effect has happened by
        // the time the subscriber sees the signal.
        return source.Subscribe(detail::MakeObserver<T>(
            [observer, onNext](const T& value) mutable {
                try {
                    onNext(value);
                } catch (...) {
                    // The value whose callback threw is not forwarded; the error takes its place.
                    observer->OnError(std::current_exception());
                    return;
                }
                observer->OnNext(value);
            },
            [observer, onError](std::exception_ptr error) mutable {
                try {
                    onError(error);
                } catch (...) {
                    // The exception from the callback replaces the source's original error.
                    observer->OnError(std::current_exception());
                    return;
                }
                observer->OnError(error);
            },
            [observer, onCompleted]() mutable {
                try {
                    onCompleted();
                } catch (...) {
                    // A throwing completion callback turns the completion into a failure.
                    observer->OnError(std::current_exception());
                    return;
                }
                observer->OnCompleted();
            }));
    });
}

// `action` runs once, after the terminal signal has been passed on, or when the subscription is
// disposed before one.
template <class T>
auto Observable<T>::Finally(std::function<void()> action) const {
    return Observable<T>::Create([source = *this, action = std::move(action)](const ObserverPtr<T>& observer) {
        // Created per subscription and shared by both terminal callbacks and the returned
        // disposable, so whichever comes first runs the action for that subscription.
        auto once = Disposable::Create(action);
        auto subscription = source.Subscribe(detail::MakeObserver<T>(
            [observer](const T& value) { observer->OnNext(value); },
            [observer, once](std::exception_ptr error) {
                try {
                    observer->OnError(error);
                } catch (...) {
                    once->Dispose();  // also when the error handler throws
                    throw;
                }
                once->Dispose();
            },
            [observer, once] {
                try {
                    observer->OnCompleted();
                } catch (...) {
                    once->Dispose();
                    // Rethrown so that the action has run and the caller still sees the
                    // subscriber's exception.
                    throw;
                }
                once->Dispose();
            }));
        return Disposable::Create([subscription, once] {
            // The upstream subscription is released first, so the action runs after the source has
            // been let go.
            subscription->Dispose();
            once->Dispose();
        });
    });
}

template <class T>
auto Observable<T>::AsUnitObservable() const {
    // Drops the values but keeps their number and timing, for subscribers that care only that
    // something happened.
    return Observable<Unit>::Create([source = *this](const ObserverPtr<Unit>& observer) {
        return source.Subscribe(
            detail::Forward<T>(observer, [](const T&, IObserver<Unit>& downstream) { downstream.OnNext(Unit{}); }));
    });
}

}  // namespace korvan::rx
