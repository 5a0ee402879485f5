#pragma once
// The engine log: levels, an on/off switch and a message event that tests and the app observe.
// spdlog writes the lines; the message event sees every message that passes the switch.

#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "platform/rx/Disposable.h"

namespace korvan {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Exception = 4 };

struct LogMessage {
    LogLevel level;
    std::string text;
};

// Process-wide and used from the main thread; Write() may be called from any thread. Listeners
// run on the main thread only: while a runtime runs, a message written on another thread reaches
// them through the main-thread queue at the next frame, and after it ended not at all (the line
// is still written). Before any runtime ran, listeners run on the writing thread.
class Log {
public:
    static void Write(LogLevel level, std::string_view text);

    template <typename... Args>
    static void Debug(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Debug, fmt::format(format, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Info(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Warning(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Error(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
    }
    // Logs an exception with its message (what() of std::exception, else "unknown exception").
    static void Exception(const std::exception_ptr& error);
    static std::string Describe(const std::exception_ptr& error);

    // When disabled nothing is written or announced.
    static void SetEnabled(bool enabled);
    static bool Enabled();
    // Messages below this level are dropped (default: Debug in debug builds, Info otherwise).
    static void SetMinimumLevel(LogLevel level);

    // Calls `listener` for every message written from now until the result is disposed or its last
    // copy is gone.
    [[nodiscard]] static DisposablePtr OnMessage(std::function<void(const LogMessage&)> listener);
};

}  // namespace korvan
