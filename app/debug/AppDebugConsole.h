#pragma once
// The in-app console of recent log records behind the debug page. Switched by IsEnabled, which is
// fixed for the run (the app commands read it once when they are made): a disabled console
// collects nothing. An enabled one keeps the engine's log messages, oldest first, up to a limit.
// One project-level instance; main thread.

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/di/Lifecycle.h"
#include "platform/engine/Log.h"
#include "platform/rx/ReactiveProperty.h"

namespace korvan::app {

class AppDebugConsole : public di::IInitializable, public IDisposable {
public:
    struct Log {
        LogLevel type = LogLevel::Info;
        std::string condition;   // the message
        std::string stackTrace;
        std::chrono::system_clock::time_point time;
    };
    using LogList = std::shared_ptr<const std::vector<Log>>;

    static constexpr size_t kMaxRecords = 1000;

    explicit AppDebugConsole(bool isEnabled = false) : isEnabled_(isEnabled) {}

    bool IsEnabled() const { return isEnabled_; }
    rx::ReadOnlyReactiveProperty<LogList> Logs() const { return logs_; }

    // Starts collecting when enabled.
    void Initialize() override;
    void Dispose() override;

    // Adds one record (the collector calls this; tests may too).
    void Add(Log log);

private:
    bool isEnabled_;
    rx::ReactiveProperty<LogList> logs_{std::make_shared<const std::vector<Log>>()};
    DisposablePtr listening_;
};

}  // namespace korvan::app
