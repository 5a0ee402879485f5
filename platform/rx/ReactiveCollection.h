/*
 * Wraps a vector and publishes each kind of mutation through its own Subject, with a further one
 * for the count. A mutator checks its indices, alters items_ and calls OnNext before returning, so
 * a handler that reads the collection already sees the new contents. Add goes through Insert and
 * Remove through RemoveAt, which keeps the checks and announcements in one place.
 */
#pragma once
// A list that announces its changes as streams.

#include <concepts>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/rx/Observable.h"
#include "platform/rx/Subject.h"

namespace korvan::rx {

// Index is the position the value holds after the insertion.
template <class T>
struct CollectionAddEvent {
    int Index;
    T Value;
    friend bool operator==(const CollectionAddEvent&, const CollectionAddEvent&) = default;
};
// Index is the position the value held before it was removed.
template <class T>
struct CollectionRemoveEvent {
    int Index;
    T Value;
    friend bool operator==(const CollectionRemoveEvent&, const CollectionRemoveEvent&) = default;
};
template <class T>
struct CollectionReplaceEvent {
    int Index;
    T OldValue;
    T NewValue;
    friend bool operator==(const CollectionReplaceEvent&, const CollectionReplaceEvent&) = default;
};
template <class T>
struct CollectionMoveEvent {
    int OldIndex;
    int NewIndex;
    T Value;
    friend bool operator==(const CollectionMoveEvent&, const CollectionMoveEvent&) = default;
};

// Every change is made first and announced after, synchronously: the change's own event, then
// the new count when the count changed. Replacing an element announces a replacement even when
// the value is equal. Indices out of range fail with std::out_of_range and change nothing.
// Dispose completes every stream. Not copyable; main thread only.
template <class T>
class ReactiveCollection {
public:
    ReactiveCollection() = default;
    // The initial items are taken over without any add event.
    explicit ReactiveCollection(std::vector<T> items) : items_(std::move(items)) {}
    ReactiveCollection(const ReactiveCollection&) = delete;
    ReactiveCollection& operator=(const ReactiveCollection&) = delete;

    int Count() const { return static_cast<int>(items_.size()); }
    // CheckIndex throws first with the collection's own message. The returned reference points
    // into the vector, so a later insertion or removal can invalidate it.
    const T& operator[](int index) const { return items_.at(CheckIndex(index, "index")); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    const std::vector<T>& Items() const { return items_; }

    // Linear search, -1 when nothing matches. The constraint sits on the method, so a collection
    // of a T without == can still be used for everything else.
    int IndexOf(const T& value) const
        requires std::equality_comparable<T>
    {
        for (size_t i = 0; i < items_.size(); ++i)
            if (items_[i] == value) return static_cast<int>(i);
        return -1;
    }
    bool Contains(const T& value) const
        requires std::equality_comparable<T>
    {
        return IndexOf(value) >= 0;
    }

    void Add(T value) { Insert(Count(), std::move(value)); }
    void Insert(int index, T value) {
        // Unlike CheckIndex, this accepts index == Count(), which means append and is what Add
        // relies on.
        if (index < 0 || index > Count()) throw OutOfRange("index", index);
        items_.insert(items_.begin() + index, std::move(value));
        // The event copies the element from the vector, because `value` has been moved from; the
        // HasObservers test spares that copy when nobody listens.
        if (onAdd_.HasObservers()) onAdd_.OnNext(CollectionAddEvent<T>{index, items_[index]});
        countChanged_.OnNext(Count());
    }
    // Removes the first element equal to `value`; answers whether there was one.
    bool Remove(const T& value)
        requires std::equality_comparable<T>
    {
        const int index = IndexOf(value);
        if (index < 0) return false;
        RemoveAt(index);
        return true;
    }
    void RemoveAt(int index) {
        CheckIndex(index, "index");
        // Taken out before erase destroys the element, so that the event can carry it. It is moved
        // again into the event, so no copy is made.
        T removed = std::move(items_[index]);
        items_.erase(items_.begin() + index);
        onRemove_.OnNext(CollectionRemoveEvent<T>{index, std::move(removed)});
        countChanged_.OnNext(Count());
    }
    void Set(int index, T value) {
        CheckIndex(index, "index");
        // The old value has to be saved before the assignment overwrites it. The count stays the
        // same, so only the replacement is announced.
        T old = std::move(items_[index]);
        items_[index] = std::move(value);
        if (onReplace_.HasObservers()) onReplace_.OnNext(CollectionReplaceEvent<T>{index, std::move(old), items_[index]});
    }
    // newIndex is the position in the final list, after the element has been taken out. With a, b,
    // c, d, Move(0, 2) first leaves b, c, d and then gives b, c, a, d. Both indices are checked
    // before anything is touched. Moving an element to its own index still announces a move.
    void Move(int oldIndex, int newIndex) {
        CheckIndex(oldIndex, "oldIndex");
        CheckIndex(newIndex, "newIndex");
        T moved = std::move(items_[oldIndex]);
        items_.erase(items_.begin() + oldIndex);
        // The list is one shorter here, so the largest valid newIndex equals its size and inserts
        // at the end: Move(0, 3) on a, b, c, d gives b, c, d, a.
        items_.insert(items_.begin() + newIndex, std::move(moved));
        if (onMove_.HasObservers()) onMove_.OnNext(CollectionMoveEvent<T>{oldIndex, newIndex, items_[newIndex]});
    }
    // Announces a reset, and the count 0 when the collection was not empty.
    void Clear() {
        // Must be read before clear, which would make it always false. The elements are not
        // announced one by one as removals.
        const bool hadItems = !items_.empty();
        items_.clear();
        onReset_.OnNext(Unit{});
        if (hadItems) countChanged_.OnNext(0);
    }

    Observable<CollectionAddEvent<T>> ObserveAdd() const { return onAdd_; }
    Observable<CollectionRemoveEvent<T>> ObserveRemove() const { return onRemove_; }
    Observable<CollectionReplaceEvent<T>> ObserveReplace() const { return onReplace_; }
    Observable<CollectionMoveEvent<T>> ObserveMove() const { return onMove_; }
    Observable<Unit> ObserveReset() const { return onReset_; }
    // With notifyCurrentCount, a subscriber first gets the count at the time of subscription.
    Observable<int> ObserveCountChanged(bool notifyCurrentCount = false) const {
        if (!notifyCurrentCount) return countChanged_;
        const Subject<int> counts = countChanged_;
        // The lambda may run long after this call, even after the collection is destroyed, so it
        // captures no `this`. The raw pointer to items_ may be followed only once the weak token
        // has shown that the collection still exists.
        return Observable<int>::Create(
            [counts, items = &items_, alive = std::weak_ptr(alive_)](const ObserverPtr<int>& observer) -> DisposablePtr {
                if (alive.expired()) {  // the collection is gone: nothing will ever change
                    observer->OnCompleted();
                    return nullptr;
                }
                // Sent before subscribing to `counts`, so the current count precedes later
                // changes.
                observer->OnNext(static_cast<int>(items->size()));
                return counts.Subscribe(observer);
            });
    }

    // Only the streams are ended; items_ is left as it is and can still be read.
    void Dispose() {
        onAdd_.OnCompleted();
        onRemove_.OnCompleted();
        onReplace_.OnCompleted();
        onMove_.OnCompleted();
        onReset_.OnCompleted();
        countChanged_.OnCompleted();
    }

private:
    static std::out_of_range OutOfRange(const char* name, int index) {
        return std::out_of_range(std::string("ReactiveCollection: ") + name + " " + std::to_string(index) + " is out of range");
    }
    size_t CheckIndex(int index, const char* name) const {
        if (index < 0 || index >= Count()) throw OutOfRange(name, index);
        return static_cast<size_t>(index);
    }

    std::vector<T> items_;
    Subject<CollectionAddEvent<T>> onAdd_;
    Subject<CollectionRemoveEvent<T>> onRemove_;
    Subject<CollectionReplaceEvent<T>> onReplace_;
    Subject<CollectionMoveEvent<T>> onMove_;
    Subject<Unit> onReset_;
    Subject<int> countChanged_;
    // Carries no data: its lifetime stands for the collection's. Being declared last, it is
    // destroyed first, so the weak pointers held by count streams expire before items_ goes away.
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace korvan::rx
