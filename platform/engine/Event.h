#pragma once
// A multicast event: listeners registered with Subscribe are called by Invoke until their
// registration is disposed.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/rx/Disposable.h"

namespace korvan::engine {

// The listening side of an event, which owners hand out so that only they can raise it.
template <typename... Args>
class IEvent {
public:
    virtual ~IEvent() = default;
    // Calls `listener` for every Invoke from now until the result is disposed. The registration
    // may outlive the event; disposing it then does nothing.
    [[nodiscard]] virtual DisposablePtr Subscribe(std::function<void(Args...)> listener) = 0;
};

// Main-thread only. Listeners run in subscription order. A listener added during Invoke first
// hears the next Invoke; one removed during Invoke is not called any more. An exception thrown by
// a listener leaves Invoke, and the listeners after it are not called.
template <typename... Args>
class Event final : public IEvent<Args...> {
public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() override { Clear(); }

    [[nodiscard]] DisposablePtr Subscribe(std::function<void(Args...)> listener) override {
        if (!state_) state_ = std::make_shared<State>();
        auto entry = std::make_shared<Entry>(Entry{std::move(listener)});
        state_->listeners.push_back(entry);
        return std::make_shared<Registration>(state_, entry);
    }

    void Invoke(const Args&... args) {
        if (!state_ || state_->listeners.empty()) return;
        auto due = state_->listeners;
        for (auto& entry : due)
            if (!entry->removed) entry->listener(args...);
    }

    size_t Count() const { return state_ ? state_->listeners.size() : 0; }

    // Drops every listener; their registrations stay harmless.
    void Clear() {
        if (!state_) return;
        for (auto& entry : state_->listeners) entry->removed = true;
        state_->listeners.clear();
    }

private:
    struct Entry {
        std::function<void(Args...)> listener;
        bool removed = false;
    };
    struct State {
        std::vector<std::shared_ptr<Entry>> listeners;
    };
    // Holds neither the event nor the listener alive.
    class Registration final : public IDisposable {
    public:
        Registration(const std::shared_ptr<State>& state, const std::shared_ptr<Entry>& entry)
            : state_(state), entry_(entry) {}
        void Dispose() override {
            auto entry = entry_.lock();
            entry_.reset();
            if (!entry) return;
            entry->removed = true;
            if (auto state = state_.lock()) std::erase(state->listeners, entry);
        }

    private:
        std::weak_ptr<State> state_;
        std::weak_ptr<Entry> entry_;
    };
    // Made with the first listener: most events of most objects never get one.
    std::shared_ptr<State> state_;
};

}  // namespace korvan::engine
