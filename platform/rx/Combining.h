#pragma once
// Operators over several streams: merge, combine, switch, flatten, race, wait for all.

#include <cstdint>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Operators.h"
#include "platform/rx/SerialDisposable.h"
#include "platform/rx/SingleAssignmentDisposable.h"

namespace korvan::rx {

// ---- Merge: the values of all sources as they come; completes when all have completed; the
// first error ends it. Of none, completes at once.
template <class T>
Observable<T> Merge(std::vector<Observable<T>> sources) {
    return Observable<T>::Create([sources = std::move(sources)](const ObserverPtr<T>& observer) -> DisposablePtr {
        if (sources.empty()) {
            observer->OnCompleted();
            return nullptr;
        }
        struct State {
            size_t remaining;
            bool stopped = false;
        };
        auto state = std::make_shared<State>(State{sources.size()});
        auto subscriptions = std::make_shared<CompositeDisposable>();
        for (const auto& source : sources) {
            if (state->stopped) break;
            subscriptions->Add(source.Subscribe(detail::MakeObserver<T>(
                [observer](const T& value) { observer->OnNext(value); },
                [observer, state](std::exception_ptr error) {
                    state->stopped = true;
                    observer->OnError(error);
                },
                [observer, state] {
                    if (--state->remaining == 0) {
                        state->stopped = true;
                        observer->OnCompleted();
                    }
                })));
        }
        return subscriptions;
    });
}

template <class T>
template <class... Others>
auto Observable<T>::Merge(const Others&... others) const {
    return rx::Merge(std::vector<Observable<T>>{*this, Observable<T>(others)...});
}

// ---- CombineLatest
namespace detail {

template <class... Ts>
Observable<std::tuple<Ts...>> CombineLatestTuple(const Observable<Ts>&... sources) {
    using R = std::tuple<Ts...>;
    constexpr size_t count = sizeof...(Ts);
    struct State {
        std::tuple<std::optional<Ts>...> values;
        size_t withValue = 0;
        size_t completed = 0;
        bool stopped = false;
    };
    return Observable<R>::Create([sources = std::make_tuple(sources...)](const ObserverPtr<R>& observer) {
        auto state = std::make_shared<State>();
        auto subscriptions = std::make_shared<CompositeDisposable>();
        auto subscribeOne = [&]<size_t I>(std::integral_constant<size_t, I>) {
            if (state->stopped) return;
            using V = std::tuple_element_t<I, std::tuple<Ts...>>;
            subscriptions->Add(std::get<I>(sources).Subscribe(detail::MakeObserver<V>(
                [observer, state](const V& value) {
                    auto& slot = std::get<I>(state->values);
                    if (!slot) ++state->withValue;
                    slot = value;
                    if (state->withValue < count) return;
                    R combined = std::apply([](const auto&... slots) { return R(*slots...); }, state->values);
                    observer->OnNext(combined);
                },
                [observer, state](std::exception_ptr error) {
                    state->stopped = true;
                    observer->OnError(error);
                },
                [observer, state] {
                    // A source that ends without a value means nothing can ever be combined.
                    if (++state->completed == count || !std::get<I>(state->values)) {
                        state->stopped = true;
                        observer->OnCompleted();
                    }
                })));
        };
        [&]<size_t... I>(std::index_sequence<I...>) {
            (subscribeOne(std::integral_constant<size_t, I>{}), ...);
        }(std::make_index_sequence<count>{});
        return subscriptions;
    });
}

template <class Handle>
auto AsPlainObservable(const Handle& handle) {
    return Observable<typename Handle::ValueType>(handle);
}

template <class Tuple, size_t... I>
auto CombineLatestWithSelector(const Tuple& args, std::index_sequence<I...>) {
    auto selector = std::get<sizeof...(I)>(args);
    return CombineLatestTuple(AsPlainObservable(std::get<I>(args))...)
        .Select([selector](const auto& values) mutable { return std::apply(selector, values); });
}

}  // namespace detail

// CombineLatest(a, b, ...) emits a std::tuple of the latest value of every source each time one
// of them emits, once all have a value; CombineLatest(a, b, ..., selector) emits
// selector(latest of a, latest of b, ...). Completes when all sources have completed, or when
// one completes without ever having had a value; the first error ends it.
template <class... Args>
auto CombineLatest(const Args&... args) {
    static_assert(sizeof...(Args) >= 1, "CombineLatest needs sources");
    using Last = std::tuple_element_t<sizeof...(Args) - 1, std::tuple<Args...>>;
    if constexpr (ObservableHandle<Last>) {
        return detail::CombineLatestTuple(detail::AsPlainObservable(args)...);
    } else {
        return detail::CombineLatestWithSelector(std::tie(args...), std::make_index_sequence<sizeof...(Args) - 1>{});
    }
}

// The vector form emits the latest values in source order. Of none, it emits one empty vector
// and completes at once: every one of no sources has a value.
template <class T>
Observable<std::vector<T>> CombineLatest(std::vector<Observable<T>> sources) {
    using R = std::vector<T>;
    return Observable<R>::Create([sources = std::move(sources)](const ObserverPtr<R>& observer) -> DisposablePtr {
        if (sources.empty()) {
            observer->OnNext(R{});
            observer->OnCompleted();
            return nullptr;
        }
        struct State {
            std::vector<std::optional<T>> values;
            size_t withValue = 0;
            size_t completed = 0;
            bool stopped = false;
        };
        auto state = std::make_shared<State>();
        state->values.resize(sources.size());
        auto subscriptions = std::make_shared<CompositeDisposable>();
        for (size_t i = 0; i < sources.size() && !state->stopped; ++i) {
            subscriptions->Add(sources[i].Subscribe(detail::MakeObserver<T>(
                [observer, state, i](const T& value) {
                    if (!state->values[i]) ++state->withValue;
                    state->values[i] = value;
                    if (state->withValue < state->values.size()) return;
                    R combined;
                    combined.reserve(state->values.size());
                    for (const auto& slot : state->values) combined.push_back(*slot);
                    observer->OnNext(combined);
                },
                [observer, state](std::exception_ptr error) {
                    state->stopped = true;
                    observer->OnError(error);
                },
                [observer, state, i] {
                    if (++state->completed == state->values.size() || !state->values[i]) {
                        state->stopped = true;
                        observer->OnCompleted();
                    }
                })));
        }
        return subscriptions;
    });
}

template <class T>
template <class... Args>
auto Observable<T>::CombineLatest(const Args&... othersAndSelector) const {
    return rx::CombineLatest(*this, othersAndSelector...);
}

// ---- Switch: follows the latest inner stream, dropping the previous one. Completes when the
// outer stream and the current inner one have completed.
template <class T>
auto Observable<T>::Switch() const
    requires detail::IsObservable<T>::value
{
    using V = typename T::ValueType;
    return Observable<V>::Create([source = *this](const ObserverPtr<V>& observer) {
        struct State {
            SerialDisposable inner;
            uint64_t latest = 0;
            bool hasInner = false;
            bool outerDone = false;
        };
        auto state = std::make_shared<State>();
        auto outer = source.Subscribe(detail::MakeObserver<T>(
            [observer, weak = std::weak_ptr(state)](const T& innerSource) {
                auto state = weak.lock();
                if (!state) return;
                const uint64_t id = ++state->latest;
                state->inner.Set(nullptr);  // the previous inner stream goes before the next one starts
                state->hasInner = true;
                auto subscription = innerSource.Subscribe(detail::MakeObserver<V>(
                    [observer, weak, id](const V& value) {
                        auto state = weak.lock();
                        if (state && state->latest == id) observer->OnNext(value);
                    },
                    [observer, weak, id](std::exception_ptr error) {
                        auto state = weak.lock();
                        if (state && state->latest == id) observer->OnError(error);
                    },
                    [observer, weak, id] {
                        auto state = weak.lock();
                        if (!state || state->latest != id) return;
                        state->hasInner = false;
                        if (state->outerDone) observer->OnCompleted();
                    }));
                if (state->latest == id)
                    state->inner.Set(subscription);
                else
                    subscription->Dispose();
            },
            [observer](std::exception_ptr error) { observer->OnError(error); },
            [observer, weak = std::weak_ptr(state)] {
                auto state = weak.lock();
                if (!state) return;
                state->outerDone = true;
                if (!state->hasInner) observer->OnCompleted();
            }));
        return Disposable::Create([state, outer] {
            outer->Dispose();
            state->inner.Dispose();
        });
    });
}

// ---- SelectMany: `selector(value)` returns a stream; the values of all of them are merged.
// Completes when the source and every inner stream have completed.
template <class T>
template <class F>
auto Observable<T>::SelectMany(F selector) const {
    using Inner = std::decay_t<std::invoke_result_t<F&, const T&>>;
    using V = typename Inner::ValueType;
    return Observable<V>::Create([source = *this, selector = std::move(selector)](const ObserverPtr<V>& observer) {
        struct State {
            CompositeDisposable subscriptions;
            int active = 1;  // the source counts as one
        };
        auto state = std::make_shared<State>();
        auto complete = [observer, weak = std::weak_ptr(state)] {
            auto state = weak.lock();
            if (state && --state->active == 0) observer->OnCompleted();
        };
        auto outer = std::make_shared<SingleAssignmentDisposable>();
        state->subscriptions.Add(outer);
        outer->Set(source.Subscribe(detail::MakeObserver<T>(
            [observer, selector, complete, weak = std::weak_ptr(state)](const T& value) mutable {
                auto state = weak.lock();
                if (!state) return;
                Observable<V> inner;
                try {
                    inner = Observable<V>(selector(value));
                } catch (...) {
                    observer->OnError(std::current_exception());
                    return;
                }
                ++state->active;
                auto holder = std::make_shared<SingleAssignmentDisposable>();
                state->subscriptions.Add(holder);
                holder->Set(inner.Subscribe(detail::MakeObserver<V>(
                    [observer](const V& innerValue) { observer->OnNext(innerValue); },
                    [observer](std::exception_ptr error) { observer->OnError(error); },
                    [complete, weak, holder = std::weak_ptr(holder)]() mutable {
                        if (auto state = weak.lock())
                            if (auto done = holder.lock()) state->subscriptions.Remove(done);
                        complete();
                    })));
            },
            [observer](std::exception_ptr error) { observer->OnError(error); }, complete)));
        return Disposable::Create([state] { state->subscriptions.Dispose(); });
    });
}

// ---- TakeUntil: the source's values until `other` emits its first value, then completion.
// `other` completing changes nothing; its error ends the stream.
template <class T>
template <class U>
auto Observable<T>::TakeUntil(const Observable<U>& other) const {
    return Observable<T>::Create([source = *this, other](const ObserverPtr<T>& observer) {
        auto stopped = std::make_shared<bool>(false);
        auto subscriptions = std::make_shared<CompositeDisposable>();
        subscriptions->Add(other.Subscribe(detail::MakeObserver<U>(
            [observer, stopped](const U&) {
                *stopped = true;
                observer->OnCompleted();
            },
            [observer, stopped](std::exception_ptr error) {
                *stopped = true;
                observer->OnError(error);
            },
            [] {})));
        if (!*stopped) subscriptions->Add(source.Subscribe(observer));
        return subscriptions;
    });
}

// ---- Amb: the first source to signal anything wins; the others are dropped. Of none, never
// signals.
template <class T>
Observable<T> Amb(std::vector<Observable<T>> sources) {
    return Observable<T>::Create([sources = std::move(sources)](const ObserverPtr<T>& observer) {
        struct State {
            std::vector<std::shared_ptr<SingleAssignmentDisposable>> subscriptions;
            int winner = -1;
            // Whether source `index` may pass its signal on; the first one to ask wins.
            bool Claim(int index) {
                if (winner == -1) {
                    winner = index;
                    for (int i = 0; i < static_cast<int>(subscriptions.size()); ++i)
                        if (i != index) subscriptions[i]->Dispose();
                }
                return winner == index;
            }
        };
        auto state = std::make_shared<State>();
        for (size_t i = 0; i < sources.size(); ++i)
            state->subscriptions.push_back(std::make_shared<SingleAssignmentDisposable>());
        for (size_t i = 0; i < sources.size() && state->winner == -1; ++i) {
            const int index = static_cast<int>(i);
            state->subscriptions[i]->Set(sources[i].Subscribe(detail::MakeObserver<T>(
                [observer, state, index](const T& value) {
                    if (state->Claim(index)) observer->OnNext(value);
                },
                [observer, state, index](std::exception_ptr error) {
                    if (state->Claim(index)) observer->OnError(error);
                },
                [observer, state, index] {
                    if (state->Claim(index)) observer->OnCompleted();
                })));
        }
        return Disposable::Create([state] {
            for (auto& subscription : state->subscriptions) subscription->Dispose();
        });
    });
}

template <class T>
auto Observable<T>::Amb(const Observable<T>& other) const {
    return rx::Amb(std::vector<Observable<T>>{*this, other});
}

// ---- WhenAll
// Waits until every stream has completed, then emits one Unit and completes; the first error
// ends it. Of none, emits and completes at once.
Observable<Unit> WhenAll(std::vector<Observable<Unit>> sources);

template <class... Handles>
    requires(std::is_same_v<typename Handles::ValueType, Unit> && ...)
Observable<Unit> WhenAll(const Handles&... sources) {
    return WhenAll(std::vector<Observable<Unit>>{Observable<Unit>(sources)...});
}

// The typed form emits the last value of every source, in source order, once all have
// completed. A source that completes without a value makes it complete without a value, since
// no complete result exists. Of none, emits an empty vector at once.
template <class T>
    requires(!std::is_same_v<T, Unit>)
Observable<std::vector<T>> WhenAll(std::vector<Observable<T>> sources) {
    using R = std::vector<T>;
    return Observable<R>::Create([sources = std::move(sources)](const ObserverPtr<R>& observer) -> DisposablePtr {
        if (sources.empty()) {
            observer->OnNext(R{});
            observer->OnCompleted();
            return nullptr;
        }
        struct State {
            std::vector<std::optional<T>> values;
            size_t completed = 0;
            bool stopped = false;
        };
        auto state = std::make_shared<State>();
        state->values.resize(sources.size());
        auto subscriptions = std::make_shared<CompositeDisposable>();
        for (size_t i = 0; i < sources.size() && !state->stopped; ++i) {
            subscriptions->Add(sources[i].Subscribe(detail::MakeObserver<T>(
                [state, i](const T& value) { state->values[i] = value; },
                [observer, state](std::exception_ptr error) {
                    state->stopped = true;
                    observer->OnError(error);
                },
                [observer, state, i] {
                    if (!state->values[i]) {
                        state->stopped = true;
                        observer->OnCompleted();
                        return;
                    }
                    if (++state->completed < state->values.size()) return;
                    state->stopped = true;
                    R all;
                    all.reserve(state->values.size());
                    for (auto& slot : state->values) all.push_back(std::move(*slot));
                    observer->OnNext(all);
                    observer->OnCompleted();
                })));
        }
        return subscriptions;
    });
}

}  // namespace korvan::rx
