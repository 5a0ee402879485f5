#pragma once
// Streams: the observer and observable contracts and the Observable<T> value handle.
//
// A stream delivers any number of values, then at most one terminal signal: an error (an
// exception) or completion. The fluent operators are declared here and defined in the headers
// that name their family; include the one you use:
//   Operators.h       Select, Where, OfType, DistinctUntilChanged, StartWith, Skip, Take, First,
//                     Pairwise, Do, Finally, AsUnitObservable
//   ErrorOperators.h  Catch, Retry
//   Combining.h       Merge, CombineLatest, Switch, SelectMany, TakeUntil, Amb, WhenAll
//   Sharing.h         Publish, Share
//   TimeOperators.h   Timer, Interval, Delay, Timeout, Throttle, ThrottleFirst, ThrottleLatest, Sample
//   FrameOperators.h  frame sources, DelayFrame, ThrottleFrame, SampleFrame, BatchFrame,
//                     ObserveOnMainThread, ObserveEveryValueChanged
//   ReactiveProperty.h  ToReadOnlyReactiveProperty
// Using an operator without its header fails to compile ("used before deduction of auto").
//
// Everything here runs on the main thread and locks nothing; only ObserveOnMainThread accepts
// signals from other threads.

#include <concepts>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "platform/rx/Disposable.h"
#include "platform/rx/FrameScheduler.h"
#include "platform/rx/Unit.h"

namespace korvan::rx {

template <class T>
class IObserver {
public:
    virtual ~IObserver() = default;
    virtual void OnNext(const T& value) = 0;
    virtual void OnError(std::exception_ptr error) = 0;
    virtual void OnCompleted() = 0;
};

template <class T>
using ObserverPtr = std::shared_ptr<IObserver<T>>;

template <class T>
class IObservable {
public:
    virtual ~IObservable() = default;
    // Disposing the result stops the signals to `observer` and the work behind them.
    [[nodiscard]] virtual DisposablePtr Subscribe(ObserverPtr<T> observer) = 0;
};

// An error that reached a subscriber without an onError handler goes here. The default handler
// rethrows it to the code that sent the signal (so the subscribers after that one do not hear
// it); the engine installs one that logs while it runs. Passing an empty handler restores the
// default. Returns the handler it replaces.
using UnhandledErrorHandler = std::function<void(std::exception_ptr)>;
UnhandledErrorHandler SetUnhandledErrorHandler(UnhandledErrorHandler handler);
void RaiseUnhandledError(std::exception_ptr error);

template <class T>
class Observable;
template <class T>
struct Pair;
template <class T>
class ConnectableObservable;
template <class T>
class ReadOnlyReactiveProperty;

namespace detail {
template <class T>
struct IsObservable : std::false_type {};
template <class T>
struct IsObservable<Observable<T>> : std::true_type {};
}  // namespace detail

// Observable<T> and the handles derived from it (subjects, properties, commands).
template <class T>
concept ObservableHandle = std::derived_from<std::decay_t<T>, Observable<typename std::decay_t<T>::ValueType>>;

// How ObserveOnMainThread hands values over to the main thread.
enum class MainThreadDelivery {
    EveryValue,  // every value, in order, at the start of the next frame
    Latest,      // only the latest value received before the next frame
};

namespace detail {

// The state one subscription of a Create-made stream shares between its two halves: the sink,
// which the source signals and which owns the downstream observer, and the handle given to the
// subscriber. The upstream subscription lives here, so both halves keep the source's work alive.
struct SinkLink {
    DisposablePtr upstream;
    bool stopped = false;

    void ReleaseUpstream() {
        auto held = std::move(upstream);
        upstream.reset();
        if (held) held->Dispose();
    }
};

// Guards one subscription of an operator: forwards to the downstream observer until a terminal
// signal or disposal and then disposes the upstream subscription. Signals after either are
// dropped, so an observer that disposes its own subscription mid-emission hears nothing more.
template <class T>
class Sink final : public IObserver<T> {
public:
    Sink(ObserverPtr<T> downstream, std::shared_ptr<SinkLink> link)
        : downstream_(std::move(downstream)), link_(std::move(link)) {}

    // The subscription is known only after the source's subscribe call returns, which may come
    // after the stream already ended; then it is disposed at once.
    void SetUpstream(DisposablePtr upstream) {
        if (link_->stopped) {
            if (upstream) upstream->Dispose();
            return;
        }
        link_->upstream = std::move(upstream);
    }

    void OnNext(const T& value) override {
        if (link_->stopped || !downstream_) return;
        auto downstream = downstream_;
        downstream->OnNext(value);
    }
    void OnError(std::exception_ptr error) override {
        if (link_->stopped || !downstream_) return;
        link_->stopped = true;
        auto downstream = std::move(downstream_);
        downstream_.reset();
        try {
            downstream->OnError(error);
        } catch (...) {
            link_->ReleaseUpstream();  // also when the downstream handler throws
            throw;
        }
        link_->ReleaseUpstream();
    }
    void OnCompleted() override {
        if (link_->stopped || !downstream_) return;
        link_->stopped = true;
        auto downstream = std::move(downstream_);
        downstream_.reset();
        try {
            downstream->OnCompleted();
        } catch (...) {
            link_->ReleaseUpstream();
            throw;
        }
        link_->ReleaseUpstream();
    }
    // Disposal: lets the downstream observer go without a signal.
    void Release() { downstream_.reset(); }

private:
    ObserverPtr<T> downstream_;
    std::shared_ptr<SinkLink> link_;
};

// The subscriber's handle of a sink. It holds the sink only weakly: operators keep the handles of
// their upstream subscriptions in state that their own observers capture, and a handle owning the
// observer would close that into a cycle that outlives the source. So a chain lives as long as
// its source can still signal it, and a dropped chain whose source is gone frees itself.
template <class T>
class SinkHandle final : public IDisposable {
public:
    SinkHandle(std::shared_ptr<SinkLink> link, std::weak_ptr<Sink<T>> sink)
        : link_(std::move(link)), sink_(std::move(sink)) {}

    void Dispose() override {
        link_->stopped = true;
        if (auto sink = sink_.lock()) sink->Release();
        link_->ReleaseUpstream();
    }

private:
    std::shared_ptr<SinkLink> link_;
    std::weak_ptr<Sink<T>> sink_;
};

// Whether a callback given to an observer is there: nullptr and empty function objects are not.
template <class F>
bool IsCallbackSet(const F& callback) {
    if constexpr (std::is_null_pointer_v<F>)
        return false;
    else if constexpr (std::is_constructible_v<bool, const F&>)
        return static_cast<bool>(callback);
    else
        return true;
}

// The observer made from up to three callbacks, each held as it was given (nullptr for none), so
// that a subscription costs one allocation. The callbacks are released at the terminal signal,
// so handles they captured do not outlive the stream.
template <class T, class Next, class Error, class Completed>
class AnonymousObserver final : public IObserver<T> {
public:
    AnonymousObserver(Next onNext, Error onError, Completed onCompleted) {
        if (IsCallbackSet(onNext)) onNext_.emplace(std::move(onNext));
        if (IsCallbackSet(onError)) onError_.emplace(std::move(onError));
        if (IsCallbackSet(onCompleted)) onCompleted_.emplace(std::move(onCompleted));
    }

    void OnNext(const T& value) override {
        if constexpr (!std::is_null_pointer_v<Next>) {
            if (stopped_ || !onNext_) return;
            if constexpr (std::is_invocable_v<Next&, const T&>)
                (*onNext_)(value);
            else
                (*onNext_)();
        }
    }
    void OnError(std::exception_ptr error) override {
        if (stopped_) return;
        stopped_ = true;
        auto onError = std::move(onError_);
        Release();
        if constexpr (!std::is_null_pointer_v<Error>) {
            if (onError) {
                (*onError)(error);
                return;
            }
        }
        RaiseUnhandledError(error);
    }
    void OnCompleted() override {
        if (stopped_) return;
        stopped_ = true;
        auto onCompleted = std::move(onCompleted_);
        Release();
        if constexpr (!std::is_null_pointer_v<Completed>) {
            if (onCompleted) (*onCompleted)();
        }
    }

private:
    void Release() {
        onNext_.reset();
        onError_.reset();
        onCompleted_.reset();
    }

    std::optional<Next> onNext_;
    std::optional<Error> onError_;
    std::optional<Completed> onCompleted_;
    bool stopped_ = false;
};

template <class T, class Next, class Error, class Completed>
ObserverPtr<T> MakeObserver(Next onNext, Error onError, Completed onCompleted) {
    return std::make_shared<AnonymousObserver<T, Next, Error, Completed>>(
        std::move(onNext), std::move(onError), std::move(onCompleted));
}

// A callback Subscribe accepts for values: one taking the value, or (for streams whose values do
// not matter: Unit, commands) one taking nothing; nullptr for none.
template <class F, class T>
concept NextCallback = std::is_null_pointer_v<F> || std::invocable<F&, const T&> || std::invocable<F&>;
template <class F>
concept ErrorCallback = std::is_null_pointer_v<F> || std::invocable<F&, std::exception_ptr>;
template <class F>
concept CompletedCallback = std::is_null_pointer_v<F> || std::invocable<F&>;

// The common operator observer: `onNext(value, downstream)` decides what to pass on; errors and
// completion go straight through.
template <class TIn, class TOut, class F>
class ForwardObserver final : public IObserver<TIn> {
public:
    ForwardObserver(ObserverPtr<TOut> downstream, F onNext)
        : downstream_(std::move(downstream)), onNext_(std::move(onNext)) {}
    void OnNext(const TIn& value) override { onNext_(value, *downstream_); }
    void OnError(std::exception_ptr error) override { downstream_->OnError(error); }
    void OnCompleted() override { downstream_->OnCompleted(); }

private:
    ObserverPtr<TOut> downstream_;
    F onNext_;
};

template <class TIn, class TOut, class F>
ObserverPtr<TIn> Forward(const ObserverPtr<TOut>& downstream, F onNext) {
    return std::make_shared<ForwardObserver<TIn, TOut, F>>(downstream, std::move(onNext));
}

template <class T, class F>
class CreateObservable final : public IObservable<T> {
public:
    explicit CreateObservable(F subscribe) : subscribe_(std::move(subscribe)) {}
    [[nodiscard]] DisposablePtr Subscribe(ObserverPtr<T> observer) override {
        auto link = std::make_shared<SinkLink>();
        auto sink = std::make_shared<Sink<T>>(std::move(observer), link);
        auto handle = std::make_shared<SinkHandle<T>>(link, sink);
        ObserverPtr<T> asObserver = sink;
        if constexpr (std::is_void_v<std::invoke_result_t<F&, const ObserverPtr<T>&>>) {
            subscribe_(asObserver);
        } else {
            sink->SetUpstream(subscribe_(asObserver));
        }
        return handle;
    }

private:
    F subscribe_;
};

}  // namespace detail

// A stream handle: cheap to copy, every copy refers to the same source. Subscribing starts the
// source's work for that subscriber (cold) unless the source is shared (subjects, Share, properties).
// Handles are shallow-const like shared_ptr: const members may still signal through a subject.
template <class T>
class Observable {
public:
    using ValueType = T;

    Observable() = default;  // an empty handle; subscribing to it is a logic error
    explicit Observable(std::shared_ptr<IObservable<T>> source) : source_(std::move(source)) {}

    // A stream whose subscription calls `subscribe(observer)`; it may return a DisposablePtr that
    // stops its work, or nothing. The observer it gets follows the stream grammar on its own:
    // signals after a terminal one or after disposal are dropped.
    template <class F>
    static Observable Create(F subscribe) {
        return Observable(std::make_shared<detail::CreateObservable<T, F>>(std::move(subscribe)));
    }

    explicit operator bool() const { return source_ != nullptr; }
    const std::shared_ptr<IObservable<T>>& Source() const { return source_; }

    [[nodiscard]] DisposablePtr Subscribe(ObserverPtr<T> observer) const {
        if (!source_) throw std::logic_error("Subscribe on an empty observable handle");
        return source_->Subscribe(std::move(observer));
    }
    // Callbacks: onNext takes the value or nothing; any may be nullptr, {} or an empty function.
    // A missing onError sends errors to the unhandled-error handler.
    template <class OnNext = std::nullptr_t, class OnError = std::nullptr_t, class OnCompleted = std::nullptr_t>
        requires(detail::NextCallback<OnNext, T> && detail::ErrorCallback<OnError> &&
                 detail::CompletedCallback<OnCompleted>)
    [[nodiscard]] DisposablePtr Subscribe(OnNext onNext = nullptr, OnError onError = nullptr,
                                          OnCompleted onCompleted = nullptr) const {
        return Subscribe(detail::MakeObserver<T>(std::move(onNext), std::move(onError), std::move(onCompleted)));
    }

    // Hides what the handle refers to (a subject, a property) behind a plain stream.
    Observable<T> AsObservable() const { return Observable<T>(source_); }

    // ---- Operators.h
    template <class F>
    auto Select(F selector) const;  // Observable<result of selector>
    template <class F>
    auto Where(F predicate) const;
    template <class U>
    auto OfType() const;  // T = shared_ptr<Base>: the values that are shared_ptr<U>
    auto DistinctUntilChanged() const;
    template <class Equals>
    auto DistinctUntilChanged(Equals equals) const;
    template <class... Values>
    auto StartWith(Values&&... values) const;
    auto Skip(int count) const;
    auto Take(int count) const;
    auto First() const;     // EmptySequenceException when the stream completes without a value
    auto Pairwise() const;  // Observable<Pair<T>>
    template <class OnNext>
    auto Do(OnNext onNext) const;
    template <class OnNext, class OnError, class OnCompleted>
    auto Do(OnNext onNext, OnError onError, OnCompleted onCompleted) const;
    auto Finally(std::function<void()> action) const;
    auto AsUnitObservable() const;  // Observable<Unit>

    // ---- ErrorOperators.h
    // E = void catches every error and the handler takes the std::exception_ptr.
    template <class E = void, class F>
    auto Catch(F handler) const;
    template <class E = void>
    auto Retry(int count, double delaySeconds = 0, Clock clock = Clock::Scaled) const;

    // ---- Combining.h
    template <class... Others>
    auto Merge(const Others&... others) const;
    template <class... Args>
    auto CombineLatest(const Args&... othersAndSelector) const;
    auto Switch() const
        requires detail::IsObservable<T>::value;
    template <class F>
    auto SelectMany(F selector) const;
    template <class U>
    auto TakeUntil(const Observable<U>& other) const;
    auto Amb(const Observable<T>& other) const;

    // ---- Sharing.h
    auto Publish() const;  // ConnectableObservable<T>
    auto Share() const;    // Publish().RefCount()

    // ---- TimeOperators.h (seconds on `clock`, checked at each frame's update)
    auto Delay(double seconds, Clock clock = Clock::Scaled) const;
    auto Timeout(double seconds, Clock clock = Clock::Scaled) const;
    auto Throttle(double seconds, Clock clock = Clock::Scaled) const;
    auto ThrottleFirst(double seconds, Clock clock = Clock::Scaled) const;
    auto ThrottleLatest(double seconds, Clock clock = Clock::Scaled) const;
    auto Sample(double seconds, Clock clock = Clock::Scaled) const;

    // ---- FrameOperators.h
    auto DelayFrame(int frames, FramePhase phase = FramePhase::Update) const;
    auto ThrottleFrame(int frames, FramePhase phase = FramePhase::Update) const;
    auto SampleFrame(int frames = 1, FramePhase phase = FramePhase::Update) const;
    auto BatchFrame(int frames = 0, FramePhase phase = FramePhase::EndOfFrame) const;
    auto ObserveOnMainThread(MainThreadDelivery delivery = MainThreadDelivery::EveryValue) const;

    // ---- ReactiveProperty.h
    auto ToReadOnlyReactiveProperty() const;
    auto ToReadOnlyReactiveProperty(T initialValue) const;

private:
    std::shared_ptr<IObservable<T>> source_;
};

}  // namespace korvan::rx
