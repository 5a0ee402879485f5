#include "platform/engine/Log.h"

#include <atomic>
#include <map>
#include <mutex>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace korvan {
namespace {

struct LogState {
    std::mutex mutex;
    std::map<int, std::function<void(const LogMessage&)>> listeners;
    int nextId = 0;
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

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    auto& state = State();
    if (!state.enabled || static_cast<int>(level) < state.minimum) return;
    state.logger->set_level(spdlog::level::trace);
    state.logger->log(ToSpdlog(level), "{}", text);
    std::vector<std::function<void(const LogMessage&)>> listeners;
    {
        std::lock_guard lock(state.mutex);
        for (auto& [id, listener] : state.listeners) listeners.push_back(listener);
    }
    LogMessage message{level, std::string(text)};
    for (auto& listener : listeners) listener(message);
}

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

DisposablePtr Log::OnMessage(std::function<void(const LogMessage&)> listener) {
    auto& state = State();
    int id;
    {
        std::lock_guard lock(state.mutex);
        id = state.nextId++;
        state.listeners.emplace(id, std::move(listener));
    }
    return Disposable::Create([id] {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        s.listeners.erase(id);
    });
}

}  // namespace korvan
