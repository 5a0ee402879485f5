#pragma once
// The errors of the script runtime, their message forms and the process-wide history of the last
// 100 of them. Creating an error records it; raising it is up to the caller. Main thread only.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Guid.h"
#include "platform/rx/ReactiveProperty.h"

namespace korvan::blocks {

class ScriptError;

class BlocksException : public std::runtime_error {
public:
    enum class Type : int32_t {
        RuntimeScriptError = 0,
        EventHandlerError = 1,
        InvalidPropertyValue = 2,
        PropertyDoesNotExistOnObject = 3,
        ApplicationError = 4,
    };

    struct DebugInfo {
        std::string description;  // the error value's text
        std::chrono::system_clock::time_point dateTime;
        std::string spotName;  // the code spot
        Guid spotId;
        std::vector<std::string> stackTrace;
        int32_t lineNumber = 0;  // 1-based
        int32_t column = 0;      // the interpreter reports none: always 0
        std::string codeSnippet;
    };

    static constexpr size_t maxHistoryLength = 100;

    // Message "[" + kind + "] " + text; stamps the time and adds the error to the history.
    BlocksException(Type type, std::string_view text);

    static BlocksException RuntimeScriptError(std::string_view spotName, const Guid& spotId, std::string_view code,
                                              const ScriptError& error);
    static BlocksException ParseError(std::string_view spotName, const Guid& spotId, std::string_view code,
                                      const ScriptError& error);
    // `failure`: the error as raised; its message, and that of its nested error when there is one.
    static BlocksException ApplicationError(std::string_view spotName, std::string_view code,
                                            const std::exception_ptr& failure);
    static BlocksException EventHandlerError(std::string_view handlerName);

    // Splits at "\r\n", "\r" or "\n"; empty lines stay.
    static std::vector<std::string> SplitLines(std::string_view text);
    // Up to five lines from line - 3 (0-based start, at least 0), numbered with three digits. Empty
    // for an empty text and for a line past the end of the text.
    static std::string GetSnippet(std::string_view code, int line);

    // The history, oldest first, and the observable newest error.
    static std::vector<std::shared_ptr<const BlocksException>> History();
    static const rx::ReactiveProperty<std::shared_ptr<const BlocksException>>& LastError();
    static void Add(const BlocksException& error);
    // How many errors were ever recorded: with History, what was recorded since an earlier count.
    static uint64_t TotalRecorded();

    Type type() const { return type_; }
    static const char* TypeName(Type type);
    std::chrono::system_clock::time_point dateTime() const { return dateTime_; }
    const std::optional<DebugInfo>& debugInfo() const { return debugInfo_; }

private:
    // Builds without recording, for the factories, which record once the record is complete.
    struct Unrecorded {};
    BlocksException(Type type, std::string_view text, Unrecorded);
    static BlocksException WithDebugInfo(const char* form, std::string_view spotName, const Guid& spotId,
                                         std::string_view code, const ScriptError& error);

    Type type_;
    std::chrono::system_clock::time_point dateTime_;
    std::optional<DebugInfo> debugInfo_;
};

}  // namespace korvan::blocks
