#pragma once
// A subject that replays its buffered values, and its terminal signal, to every new subscriber.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <optional>

#include "platform/rx/Observable.h"
#include "platform/rx/detail/ObserverList.h"
#include "platform/rx/detail/SubjectEnding.h"

namespace korvan::rx {
namespace detail {

template <class T>
class ReplaySubjectCore final : public IObservable<T>,
                                public IObserver<T>,
                                public std::enable_shared_from_this<ReplaySubjectCore<T>> {
public:
    explicit ReplaySubjectCore(size_t bufferSize) : bufferSize_(bufferSize) {}

    void OnNext(const T& value) override {
        if (ending_.Stopped()) return;
        if (!buffer_) buffer_.emplace();
        buffer_->push_back(value);
        Trim();
        observers_.ForEach([&](IObserver<T>& observer) { observer.OnNext(value); });
    }
    void OnError(std::exception_ptr error) override { ending_.Fail(observers_, error); }
    void OnCompleted() override { ending_.Complete(observers_); }
    [[nodiscard]] DisposablePtr Subscribe(ObserverPtr<T> observer) override {
        // Walks the live buffer by position, so values pushed during the replay are replayed too,
        // in order, before the observer joins the live subscribers.
        // A replayed observer may trim or drop the buffer (Dispose) meanwhile.
        for (uint64_t next = firstPosition_;; ++next) {
            if (next < firstPosition_) next = firstPosition_;
            if (next >= firstPosition_ + Buffered()) break;
            const T value = (*buffer_)[next - firstPosition_];
            observer->OnNext(value);
        }
        if (ending_.ReplayTo(*observer)) return Disposable::Empty();
        return EntrySubscription<ReplaySubjectCore, T>(this->shared_from_this(), observers_.Add(std::move(observer)));
    }
    void Unsubscribe(const typename ObserverList<T>::EntryPtr& entry) { observers_.Remove(entry); }
    void Dispose() {
        ending_.Stop();
        firstPosition_ += Buffered();
        buffer_.reset();
        observers_.Clear();
    }
    bool HasObservers() const { return !observers_.Empty(); }

private:
    void Trim() {
        while (Buffered() > bufferSize_) {
            buffer_->pop_front();
            ++firstPosition_;
        }
    }

    size_t Buffered() const { return buffer_ ? buffer_->size() : 0; }

    size_t bufferSize_;
    // Made with the first value: an empty deque already holds a block, and most subjects (an
    // object's Disposed, say) see at most one value late in their life.
    std::optional<std::deque<T>> buffer_;
    uint64_t firstPosition_ = 0;  // position in the whole stream of buffer_.front()
    ObserverList<T> observers_;
    SubjectEnding<T> ending_;
};

}  // namespace detail

// Keeps the last `bufferSize` values (all of them by default). A subscriber first gets the
// buffered values, then live ones; after a terminal signal, the buffered values and that signal.
// Dispose drops the buffer and the subscribers without a signal. A handle: copies share the subject.
template <class T>
class ReplaySubject : public Observable<T> {
public:
    static constexpr size_t Unbounded = std::numeric_limits<size_t>::max();

    explicit ReplaySubject(size_t bufferSize = Unbounded)
        : ReplaySubject(std::make_shared<detail::ReplaySubjectCore<T>>(bufferSize)) {}

    void OnNext(const T& value) const { core_->OnNext(value); }
    void OnError(std::exception_ptr error) const { core_->OnError(error); }
    void OnCompleted() const { core_->OnCompleted(); }
    void Dispose() const { core_->Dispose(); }
    bool HasObservers() const { return core_->HasObservers(); }
    ObserverPtr<T> AsObserver() const { return core_; }

private:
    explicit ReplaySubject(std::shared_ptr<detail::ReplaySubjectCore<T>> core)
        : Observable<T>(core), core_(std::move(core)) {}
    std::shared_ptr<detail::ReplaySubjectCore<T>> core_;
};

}  // namespace korvan::rx
