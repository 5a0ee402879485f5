/*
 * Keeps all entries in content_, one reactive dictionary: Add sets an entry, while Remove,
 * RemoveByKey and Clear end in RemoveEntry. Calls that take a key or record run the subclass's
 * validation first, so GetKeyFromValue can rely on an accepted record. ObserveByKey turns the
 * dictionary's change events into a stream for one key. Streams hold content_ rather than the
 * repository, so they do not depend on its lifetime.
 */
#pragma once
// The members of Repository; include only where a repository's base is instantiated.

#include <stdexcept>
#include <vector>

#include "backend/repositories/Repository.h"
#include "platform/rx/Combining.h"
#include "platform/rx/FrameOperators.h"

namespace korvan {

template <typename TKey, typename TValue, typename KeyHash, typename KeyEqual>
Repository<TKey, TValue, KeyHash, KeyEqual>::Repository() : content_(std::make_shared<Content>()) {}

template <typename TKey, typename TValue, typename KeyHash, typename KeyEqual>
Repository<TKey, TValue, KeyHash, KeyEqual>::~Repository() = default;

template <typename TKey, typename TValue, typename KeyHash, typename KeyEqual>
bool Repository<TKey, TValue, KeyHash, KeyEqual>::TryGet(const TKey& key, Record& value) const {
    ValidateKeyAndThrow(key);
    // Resetting the output first means a miss cannot leave an older record in the caller's
    // variable.
    value = nullptr;
    return content_->TryGetValue(key, value) && value != nullptr;
}

template <typename TKey, typename TValue, typename KeyHash, typename KeyEqual>
void Repository<TKey, TValue, KeyHash, KeyEqual>::Add(const Record& value) {
    ValidateValueAndThrow(value);
    content_->Set(GetKeyFromValue(value), value);
}

template <typename TKey, typename TValue, typename KeyHash, typename KeyEqual>
void Repository<TKey, TValue, KeyHash, KeyEqual>::Remove(const Record& value) {
    ValidateValueAndThrow(value);
    // The match is by key, not by object: passing a fresh copy of a card with the same id removes
    // the stored one, and OnValueRemoved gets that stored record.
    RemoveEntry(GetKeyFromValue(value));
}

template <typename TKey, typename TValue, typename KeyHash, typename KeyEqual>
void Repository<TKey, TValue, KeyHash, KeyEqual>::RemoveByKey(const TKey& key) {
    ValidateKeyAndThrow(key);
    RemoveEntry(key);
}

template <typename TKey, typename TValue, typename KeyHash, typename KeyEqual>
void Repository<TKey, TValue, KeyHash, KeyEqual>::Clear() {
    // Removing entries while iterating over the dictionary would upset the iteration, so the keys
    // are copied first. An entry that OnValueRemoved adds under a new key is not in this list and
    // stays.
    std::vector<TKey> keys;
    keys.reserve(content_->Count());
    for (const auto& entry : *content_) keys.push_back(entry.first);
    for (const auto& key : keys) {
        // A removal notice may already have taken out another entry.
        if (content_->ContainsKey(key)) RemoveEntry(key);
    }
}

template <typename TKey, typename TValue, typename KeyHash, typename KeyEqual>
void Repository<TKey, TValue, KeyHash, KeyEqual>::RemoveEntry(const TKey& key) {
    // Fetched before the removal because OnValueRemoved needs the record once the dictionary has
    // let go of it.
    Record removed;
    if (!content_->TryGetValue(key, removed)) {
        throw std::out_of_range("the key was not present in the repository");
    }
    content_->Remove(key);
    OnValueRemoved(removed);
}

template <typename TKey, typename TValue, typename KeyHash, typename KeyEqual>
rx::Observable<typename Repository<TKey, TValue, KeyHash, KeyEqual>::Record>
Repository<TKey, TValue, KeyHash, KeyEqual>::ObserveByKey(const TKey& key) const {
    ValidateKeyAndThrow(key);
    // The key is captured by value since the stream outlives this call, and KeyEqual applies the
    // same notion of equality as the dictionary.
    const auto ofKey = [key](const auto& change) { return KeyEqual{}(change.Key, key); };
    auto added = content_->ObserveAdd().Where(ofKey).Select([](const auto& change) { return change.Value; });
    auto replaced = content_->ObserveReplace().Where(ofKey).Select([](const auto& change) { return change.NewValue; });
    auto removed = content_->ObserveRemove().Where(ofKey).Select([](const auto& change) { return change.Value; });
    // If A is added and then replaced by B within one frame, just B is delivered. A removal
    // delivers the removed record, not null, so a subscriber that must tell the two apart has to
    // ask TryGet.
    auto changes =
        rx::Merge(std::vector<rx::Observable<Record>>{added, replaced, removed}).SampleFrame(1, rx::FramePhase::Update);
    return rx::Observable<Record>::Create([content = content_, key, changes](const rx::ObserverPtr<Record>& observer) {
        // Changes are only ever delivered at a frame's update, so the current record goes first.
        auto subscription = changes.Subscribe(observer);
        // This runs at subscription, so it reads what is stored then, not when ObserveByKey was
        // called. With nothing stored, the observer waits for the first change.
        Record current;
        if (content->TryGetValue(key, current) && current) observer->OnNext(current);
        return subscription;
    });
}

template <typename TKey, typename TValue, typename KeyHash, typename KeyEqual>
rx::Observable<typename Repository<TKey, TValue, KeyHash, KeyEqual>::Record>
Repository<TKey, TValue, KeyHash, KeyEqual>::ObserveByValue(const Record& value) const {
    ValidateValueAndThrow(value);
    // The key is worked out once, here; an override registered later does not redirect a stream
    // already handed out.
    return ObserveByKey(GetKeyFromValue(value));
}

}  // namespace korvan
