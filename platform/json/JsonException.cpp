/*
 * Composes the text of a JSON failure from a path and a message. The path grows from the inside
 * out while the failure travels up: "x", "position.x", "[3].position.x", "spotData[3].position.x".
 */
#include "platform/json/JsonException.h"

#include <algorithm>

namespace korvan {
namespace {

// An empty key counts as not plain, so it shows up as [''] rather than vanishing from the path.
bool ReadsPlainly(std::string_view key) {
    if (key.empty()) return false;
    return std::none_of(key.begin(), key.end(), [](char c) {
        return c == '.' || c == '[' || c == ']' || c == '\'' || c == '"' || c == ' ' || c == '\t' || c == '\n' ||
               c == '\r';
    });
}

}  // namespace

JsonException::JsonException(std::string message, std::string path)
    : message_(std::move(message)), path_(std::move(path)) {
    Compose();
}

void JsonException::PrependKey(std::string_view key) {
    std::string segment = ReadsPlainly(key) ? std::string(key) : "['" + std::string(key) + "']";
    if (path_.empty()) {
        // The innermost segment takes no separator; later ones add a dot unless a bracket follows.
        path_ = std::move(segment);
    } else if (path_.front() == '[') {
        path_ = segment + path_;
    } else {
        path_ = segment + "." + path_;
    }
    Compose();
}

void JsonException::PrependIndex(std::size_t index) {
    std::string segment = "[" + std::to_string(index) + "]";
    if (path_.empty() || path_.front() == '[') {
        path_ = segment + path_;
    } else {
        path_ = segment + "." + path_;
    }
    Compose();
}

// Rebuilt after each change, so a pointer obtained earlier from what() may no longer be valid.
void JsonException::Compose() { what_ = path_.empty() ? message_ : path_ + ": " + message_; }

}  // namespace korvan
