#pragma once
// A dictionary that announces its changes as streams.

#include <functional>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "platform/rx/Observable.h"
#include "platform/rx/Subject.h"

namespace korvan::rx {

template <class K, class V>
struct DictionaryAddEvent {
    K Key;
    V Value;
    friend bool operator==(const DictionaryAddEvent&, const DictionaryAddEvent&) = default;
};
template <class K, class V>
struct DictionaryRemoveEvent {
    K Key;
    V Value;
    friend bool operator==(const DictionaryRemoveEvent&, const DictionaryRemoveEvent&) = default;
};
template <class K, class V>
struct DictionaryReplaceEvent {
    K Key;
    V OldValue;
    V NewValue;
    friend bool operator==(const DictionaryReplaceEvent&, const DictionaryReplaceEvent&) = default;
};

// Every change is made first and announced after, synchronously: the change's own event, then
// the new count when the count changed. Iteration order is unspecified. Dispose completes every
// stream. Not copyable; main thread only.
template <class K, class V, class Hash = std::hash<K>, class KeyEqual = std::equal_to<K>>
class ReactiveDictionary {
public:
    using Map = std::unordered_map<K, V, Hash, KeyEqual>;

    ReactiveDictionary() = default;
    explicit ReactiveDictionary(Map items) : items_(std::move(items)) {}
    ReactiveDictionary(const ReactiveDictionary&) = delete;
    ReactiveDictionary& operator=(const ReactiveDictionary&) = delete;

    int Count() const { return static_cast<int>(items_.size()); }
    bool ContainsKey(const K& key) const { return items_.contains(key); }
    // Fails with std::out_of_range for a missing key.
    const V& At(const K& key) const {
        auto it = items_.find(key);
        if (it == items_.end()) throw std::out_of_range("ReactiveDictionary: the key is not present");
        return it->second;
    }
    bool TryGetValue(const K& key, V& value) const {
        auto it = items_.find(key);
        if (it == items_.end()) return false;
        value = it->second;
        return true;
    }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    // Fails with std::invalid_argument, changing nothing, when the key is present.
    void Add(const K& key, V value) {
        auto [it, added] = items_.try_emplace(key, std::move(value));
        if (!added) throw std::invalid_argument("ReactiveDictionary: an item with the same key has already been added");
        if (onAdd_.HasObservers()) onAdd_.OnNext(DictionaryAddEvent<K, V>{key, it->second});
        countChanged_.OnNext(Count());
    }
    // Adds the key, or replaces its value (announced even when the value is equal).
    void Set(const K& key, V value) {
        auto it = items_.find(key);
        if (it == items_.end()) {
            Add(key, std::move(value));
            return;
        }
        V old = std::move(it->second);
        it->second = std::move(value);
        if (onReplace_.HasObservers()) onReplace_.OnNext(DictionaryReplaceEvent<K, V>{key, std::move(old), it->second});
    }
    bool Remove(const K& key) {
        auto it = items_.find(key);
        if (it == items_.end()) return false;
        DictionaryRemoveEvent<K, V> removed{it->first, std::move(it->second)};
        items_.erase(it);
        onRemove_.OnNext(removed);
        countChanged_.OnNext(Count());
        return true;
    }
    // Announces a reset, and the count 0 when the dictionary was not empty.
    void Clear() {
        const bool hadItems = !items_.empty();
        items_.clear();
        onReset_.OnNext(Unit{});
        if (hadItems) countChanged_.OnNext(0);
    }

    Observable<DictionaryAddEvent<K, V>> ObserveAdd() const { return onAdd_; }
    Observable<DictionaryRemoveEvent<K, V>> ObserveRemove() const { return onRemove_; }
    Observable<DictionaryReplaceEvent<K, V>> ObserveReplace() const { return onReplace_; }
    Observable<Unit> ObserveReset() const { return onReset_; }
    Observable<int> ObserveCountChanged() const { return countChanged_; }

    void Dispose() {
        onAdd_.OnCompleted();
        onRemove_.OnCompleted();
        onReplace_.OnCompleted();
        onReset_.OnCompleted();
        countChanged_.OnCompleted();
    }

private:
    Map items_;
    Subject<DictionaryAddEvent<K, V>> onAdd_;
    Subject<DictionaryRemoveEvent<K, V>> onRemove_;
    Subject<DictionaryReplaceEvent<K, V>> onReplace_;
    Subject<Unit> onReset_;
    Subject<int> countChanged_;
};

}  // namespace korvan::rx
