#pragma once
// The observers of a hot source (subjects, properties), safe against changes during emission.

#include <memory>
#include <vector>

#include "platform/rx/Observable.h"

namespace korvan::rx::detail {

// Emission walks a snapshot: an observer subscribed during an emission first hears the next
// one, and an observer removed during an emission hears nothing more, not even the rest of it.
template <class T>
class ObserverList {
public:
    struct Entry {
        ObserverPtr<T> observer;  // null once removed
    };
    using EntryPtr = std::shared_ptr<Entry>;

    EntryPtr Add(ObserverPtr<T> observer) {
        auto entry = std::make_shared<Entry>(Entry{std::move(observer)});
        entries_.push_back(entry);
        return entry;
    }

    void Remove(const EntryPtr& entry) {
        entry->observer.reset();
        std::erase(entries_, entry);
    }

    // Calls fn(observer) for every observer; stops early when fn returns false.
    template <class Fn>
    void ForEach(Fn&& fn) const {
        if (entries_.empty()) return;
        auto snapshot = entries_;
        for (auto& entry : snapshot) {
            auto observer = entry->observer;  // kept alive even if it removes itself
            if (!observer) continue;
            if constexpr (std::is_same_v<decltype(fn(*observer)), bool>) {
                if (!fn(*observer)) return;
            } else {
                fn(*observer);
            }
        }
    }

    // Removes every observer and calls fn(observer) once for each, for a terminal signal. An
    // observer removed meanwhile is skipped.
    template <class Fn>
    void Terminate(Fn&& fn) {
        auto entries = std::move(entries_);
        entries_.clear();
        for (auto& entry : entries) {
            auto observer = std::move(entry->observer);
            entry->observer.reset();
            if (observer) fn(*observer);
        }
    }

    // Removes every observer without a signal.
    void Clear() {
        for (auto& entry : entries_) entry->observer.reset();
        entries_.clear();
    }

    bool Empty() const { return entries_.empty(); }

private:
    std::vector<EntryPtr> entries_;
};

// The subscription handed out by a hot source: removes the entry, holding neither the source
// nor the observer alive.
template <class Owner, class T>
class EntryHandle final : public IDisposable {
public:
    EntryHandle(std::weak_ptr<Owner> owner, std::weak_ptr<typename ObserverList<T>::Entry> entry)
        : owner_(std::move(owner)), entry_(std::move(entry)) {}

    void Dispose() override {
        auto source = owner_.lock();
        auto held = entry_.lock();
        owner_.reset();
        entry_.reset();
        if (source && held) source->Unsubscribe(held);
    }

private:
    std::weak_ptr<Owner> owner_;
    std::weak_ptr<typename ObserverList<T>::Entry> entry_;
};

template <class Owner, class T>
DisposablePtr EntrySubscription(const std::shared_ptr<Owner>& owner, const typename ObserverList<T>::EntryPtr& entry) {
    return std::make_shared<EntryHandle<Owner, T>>(owner, entry);
}

}  // namespace korvan::rx::detail
