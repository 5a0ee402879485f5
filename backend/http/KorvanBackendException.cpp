#include "backend/http/KorvanBackendException.h"

#include <fmt/format.h>

#include "platform/json/JsonFields.h"

namespace korvan {

KorvanBackendException::ExceptionDetails::ExceptionDetails() = default;
KorvanBackendException::ExceptionDetails::~ExceptionDetails() = default;
KorvanBackendException::ExceptionDetails::ExceptionDetails(const ExceptionDetails&) = default;
KorvanBackendException::ExceptionDetails& KorvanBackendException::ExceptionDetails::operator=(const ExceptionDetails&) =
    default;

void KorvanBackendException::ExceptionDetails::KeyErrorsPair::Describe(JsonFields<KeyErrorsPair>& fields) {
    fields("key", &KeyErrorsPair::Key);
    fields("errors", &KeyErrorsPair::Errors);
}

void KorvanBackendException::ExceptionDetails::Describe(JsonFields<ExceptionDetails>& fields) {
    fields("code", &ExceptionDetails::Code);
    fields("message", &ExceptionDetails::Message);
    fields("items", &ExceptionDetails::items_);
}

std::vector<KorvanBackendException::ExceptionDetails::KeyErrorsPair>
KorvanBackendException::ExceptionDetails::KeyedErrors() const {
    static const JsonMapper mapper;
    std::vector<KeyErrorsPair> pairs;
    try {
        for (const auto& item : items_) {
            if (item.is_object()) pairs.push_back(mapper.ReadAs<KeyErrorsPair>(item));
        }
    } catch (...) {
        return {};
    }
    return pairs;
}

void KorvanBackendException::Describe(JsonFields<KorvanBackendException>& fields) {
    fields("status", &KorvanBackendException::StatusCode);
    fields("title", &KorvanBackendException::Title);
    fields("detail", &KorvanBackendException::Detail);
    fields("instance", &KorvanBackendException::Instance);
}

std::string KorvanBackendException::ToString() const {
    return fmt::format("[KorvanBackendException: {}, {}, {}]", korvan::ToString(StatusCode), Title, Instance);
}

const char* KorvanBackendException::what() const noexcept {
    try {
        // Reassigned only on a change, so that an earlier result stays valid while the record does.
        std::string text = ToString();
        if (text != what_) what_ = std::move(text);
    } catch (...) {
        return "KorvanBackendException";
    }
    return what_.c_str();
}

}  // namespace korvan
