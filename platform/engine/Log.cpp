/*
 * Writes each message that passes the switch and the minimum level to spdlog, then hands it to the
 * listeners. SetLogMainThread steers the second step: it records which thread may run listeners
 * and the queue that carries messages there from other threads. The mutex guards the listeners,
 * ids, thread and queue, while the switch and the level are atomics read without it.
 */
#include "platform/engine/Log.h"

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include "platform/engine/detail/Core.h"

namespace korvan {
namespace {

struct LogState {
    std::mutex mutex;
    std::map<int, std::function<void(const LogMessage&)>> listeners;
    int nextId = 0;
    std::optional<std::thread::id> mainThread;  // known once a runtime ran
    rx::MainThreadQueuePtr queue;               // while a runtime runs
    std::atomic<bool> enabled{true};
#ifdef NDEBUG
    std::atomic<int> minimum{static_cast<int>(LogLevel::Info)};
#else
    std::atomic<int> minimum{static_cast<int>(LogLevel::Debug)};
#endif
    std::shared_ptr<spdlog::logger> logger = spdlog::stderr_color_mt("korvan");
};

LogState& State() {
    static LogState state;
    return state;
}

// spdlog has no level of its own for exceptions, so they share its error level.
spdlog::level::level_enum ToSpdlog(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return spdlog::level::debug;
        case LogLevel::Info: return spdlog::level::info;
        case LogLevel::Warning: return spdlog::level::warn;
        case LogLevel::Error: return spdlog::level::err;
        case LogLevel::Exception: return spdlog::level::err;
    }
    return spdlog::level::info;
}

void Deliver(const LogMessage& message) {
    auto& state = State();
    // Listeners run from a copy, outside the lock, so that one may log, subscribe or dispose
    // without deadlocking on the mutex. One removed after the copy was made still gets this
    // message.
    std::vector<std::function<void(const LogMessage&)>> listeners;
    {
        std::lock_guard lock(state.mutex);
        for (auto& [id, listener] : state.listeners) listeners.push_back(listener);
    }
    for (auto& listener : listeners) listener(message);
}

}  // namespace

namespace engine::detail {

// Call it on the main thread, since a non-null queue records the calling thread. A null queue ends
// delivery from other threads but keeps the recorded thread, which still delivers directly.
void SetLogMainThread(rx::MainThreadQueuePtr queue) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    if (queue) state.mainThread = std::this_thread::get_id();
    state.queue = std::move(queue);
}

}  // namespace engine::detail

void Log::Write(LogLevel level, std::string_view text) {
    auto& state = State();
    if (!state.enabled || static_cast<int>(level) < state.minimum) return;
    // The logger's own level would otherwise filter a second time and hide debug lines.
    state.logger->set_level(spdlog::level::trace);
    // The text goes in as an argument, so braces inside it are not read as format fields.
    state.logger->log(ToSpdlog(level), "{}", text);
    rx::MainThreadQueuePtr queue;
    {
        std::lock_guard lock(state.mutex);
        if (state.listeners.empty()) return;
        // The local queue is set only for a writer off the main thread; left null, it means
        // deliver right here.
        if (state.mainThread && std::this_thread::get_id() != *state.mainThread) {
            if (!state.queue) return;
            queue = state.queue;
        }
    }
    // Owns a copy of the text, because the caller's view may be gone when the queue runs the post.
    LogMessage message{level, std::string(text)};
    if (queue)
        queue->Post([message = std::move(message)] { Deliver(message); });
    else
        Deliver(message);
}

// Rethrowing is how the type behind an exception_ptr is found out.
std::string Log::Describe(const std::exception_ptr& error) {
    if (!error) return "no exception";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

void Log::Exception(const std::exception_ptr& error) { Write(LogLevel::Exception, Describe(error)); }

void Log::SetEnabled(bool enabled) { State().enabled = enabled; }
bool Log::Enabled() { return State().enabled; }
void Log::SetMinimumLevel(LogLevel level) { State().minimum = static_cast<int>(level); }

namespace {

// One listener's registration: it ends when disposed or when its last handle goes, so a listener
// that captures a caller's locals never outlives them.
class Listening final : public IDisposable {
public:
    explicit Listening(int id) : id_(id) {}
    ~Listening() override { Dispose(); }
    void Dispose() override {
        // A negative id marks a finished registration, so the destructor does nothing after an
        // explicit Dispose.
        if (id_ < 0) return;
        auto& state = State();
        std::lock_guard lock(state.mutex);
        state.listeners.erase(id_);
        id_ = -1;
    }

private:
    int id_;
};

}  // namespace

DisposablePtr Log::OnMessage(std::function<void(const LogMessage&)> listener) {
    auto& state = State();
    int id;
    {
        std::lock_guard lock(state.mutex);
        // Ids count up and are not handed out again, so an old handle cannot remove a newer
        // listener.
        id = state.nextId++;
        state.listeners.emplace(id, std::move(listener));
    }
    return std::make_shared<Listening>(id);
}

}  // namespace korvan
