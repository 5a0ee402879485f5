/*
 * Collects log messages by publishing a new list for each record, so a reader holding an earlier
 * list sees it unchanged.
 */
#include "app/debug/AppDebugConsole.h"

namespace korvan::app {

void AppDebugConsole::Initialize() {
    // A second listener would record each message twice.
    if (!isEnabled_ || listening_) return;
    listening_ = korvan::Log::OnMessage([this](const LogMessage& message) {
        Add(Log{message.level, message.text, {}, std::chrono::system_clock::now()});
    });
}

void AppDebugConsole::Dispose() {
    if (auto listening = std::move(listening_)) listening->Dispose();
}

void AppDebugConsole::Add(Log log) {
    auto next = std::make_shared<std::vector<Log>>(*logs_.Value());
    next->push_back(std::move(log));
    // With 1000 records kept, the next one pushes out the oldest.
    if (next->size() > kMaxRecords) next->erase(next->begin(), next->begin() + (next->size() - kMaxRecords));
    logs_.SetValue(std::move(next));
}

}  // namespace korvan::app
