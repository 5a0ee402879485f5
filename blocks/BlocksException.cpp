/*
 * Turns script and host failures into BlocksException objects and records each one in a
 * process-wide history. The script factories build the object unrecorded, fill in its debug info
 * and only then call Add, because Add stores a copy. The other factories go through the public
 * constructor, which records at once. Add publishes the newest error, appends it to the bounded
 * list and raises the running total.
 */
#include "blocks/BlocksException.h"

#include <deque>

#include <fmt/format.h>

#include "blocks/Interpreter.h"

namespace korvan::blocks {

namespace {
struct ErrorHistory {
    std::deque<std::shared_ptr<const BlocksException>> entries;
    rx::ReactiveProperty<std::shared_ptr<const BlocksException>> last{nullptr};
    uint64_t total = 0;
};
ErrorHistory& TheHistory() {
    static auto* history = new ErrorHistory();  // process-wide, outlives static destruction
    return *history;
}
std::string Bracketed(BlocksException::Type type, std::string_view text) {
    return fmt::format("[{}] {}", BlocksException::TypeName(type), text);
}
}  // namespace

// The switch has no default, so compilers can warn about a missing enumerator; a value cast from
// outside the enum falls through to "Unknown".
const char* BlocksException::TypeName(Type type) {
    switch (type) {
    case Type::RuntimeScriptError: return "RuntimeScriptError";
    case Type::EventHandlerError: return "EventHandlerError";
    case Type::InvalidPropertyValue: return "InvalidPropertyValue";
    case Type::PropertyDoesNotExistOnObject: return "PropertyDoesNotExistOnObject";
    case Type::ApplicationError: return "ApplicationError";
    }
    return "Unknown";
}

BlocksException::BlocksException(Type type, std::string_view text, Unrecorded)
    : std::runtime_error(Bracketed(type, text)), type_(type), dateTime_(std::chrono::system_clock::now()) {}

BlocksException::BlocksException(Type type, std::string_view text) : BlocksException(type, text, Unrecorded{}) {
    // The delegated constructor has finished by now, so the copy taken here has its type, time and
    // message; its debug info is empty.
    Add(*this);
}

BlocksException BlocksException::WithDebugInfo(const char* form, std::string_view spotName, const Guid& spotId,
                                               std::string_view code, const ScriptError& error) {
    const std::string snippet = GetSnippet(code, error.line);
    // Script text and names go in as arguments, so braces inside them are not read as format
    // fields. The stack is appended afterwards for the same reason.
    std::string text = fmt::format(fmt::runtime(form), error.value, spotName, error.line, 0, snippet);
    if (!error.stack.empty()) text += "\nstack:" + error.stack;
    BlocksException exception(Type::RuntimeScriptError, text, Unrecorded{});
    DebugInfo info;
    info.description = error.value;
    info.dateTime = exception.dateTime_;
    info.spotName = std::string(spotName);
    info.spotId = spotId;
    info.stackTrace = SplitLines(error.stack);
    info.lineNumber = error.line;
    info.codeSnippet = snippet;
    exception.debugInfo_ = std::move(info);
    // Add copies the exception, so debug info set after this call would be absent from the
    // history.
    Add(exception);
    return exception;
}

BlocksException BlocksException::RuntimeScriptError(std::string_view spotName, const Guid& spotId,
                                                    std::string_view code, const ScriptError& error) {
    return WithDebugInfo("Korvan Blocks runtime error {0} {1} (Line {2}, Column {3})\n{4}", spotName, spotId, code,
                         error);
}

BlocksException BlocksException::ParseError(std::string_view spotName, const Guid& spotId, std::string_view code,
                                            const ScriptError& error) {
    return WithDebugInfo("Korvan Blocks parser error {0} {1} (Line {2}, Column {3})\n{4}", spotName, spotId, code,
                         error);
}

BlocksException BlocksException::ApplicationError(std::string_view spotName, std::string_view code,
                                                  const std::exception_ptr& failure) {
    std::string message = "unknown error";
    std::string inner;
    try {
        // A null failure throws nothing and keeps "unknown error", as does a thrown value not
        // derived from std::exception. Only one level of nesting is read, and a nested value of
        // another type leaves `inner` empty.
        if (failure) std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        message = error.what();
        try {
            std::rethrow_if_nested(error);
        } catch (const std::exception& nested) {
            inner = nested.what();
        } catch (...) {
        }
    } catch (...) {
    }
    std::string text = fmt::format("Korvan Blocks error: {} in {}\n", message, spotName);
    if (!inner.empty()) text += "Additional information: " + inner + "\n";
    text += GetSnippet(code, 0);
    return BlocksException(Type::ApplicationError, text);
}

BlocksException BlocksException::EventHandlerError(std::string_view handlerName) {
    return BlocksException(Type::EventHandlerError, handlerName);
}

std::vector<std::string> BlocksException::SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    if (text.empty()) return lines;
    size_t begin = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.emplace_back(text.substr(begin, i - begin));
        // Skips the second half of "\r\n" so that the pair counts as one break: "a\r\nb\n" gives
        // "a", "b" and a final empty line.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        begin = i + 1;
    }
    lines.emplace_back(text.substr(begin));
    return lines;
}

std::string BlocksException::GetSnippet(std::string_view code, int line) {
    if (code.empty()) return {};
    const auto lines = SplitLines(code);
    const int start = std::max(0, line - 3);
    const int count = std::min(5, static_cast<int>(lines.size()) - start);
    std::string snippet;
    for (int i = 0; i < count; ++i) {
        if (i) snippet += '\n';
        snippet += fmt::format("{:03} {}", start + i + 1, lines[static_cast<size_t>(start + i)]);
    }
    return snippet;
}

std::vector<std::shared_ptr<const BlocksException>> BlocksException::History() {
    const auto& entries = TheHistory().entries;
    return {entries.begin(), entries.end()};
}

const rx::ReactiveProperty<std::shared_ptr<const BlocksException>>& BlocksException::LastError() {
    return TheHistory().last;
}

uint64_t BlocksException::TotalRecorded() { return TheHistory().total; }

void BlocksException::Add(const BlocksException& error) {
    auto& history = TheHistory();
    auto entry = std::make_shared<const BlocksException>(error);
    // Set before the list and the total change, so code that reads History or TotalRecorded during
    // this call does not see the new entry yet.
    history.last.SetValue(entry);
    history.entries.push_back(std::move(entry));
    // Trimming does not lower the total: after 101 errors it is 101 while the list holds 100.
    ++history.total;
    while (history.entries.size() > maxHistoryLength) history.entries.pop_front();
}

}  // namespace korvan::blocks
