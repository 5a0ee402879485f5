#include "backend/http/RequestHeaders.h"

#include <algorithm>

#include "core/extensions/StringExtensions.h"

namespace korvan {

RequestHeaders::RequestHeaders(std::initializer_list<std::pair<std::string, std::string>> entries) {
    for (const auto& [name, value] : entries) Set(name, value);
}

void RequestHeaders::Set(std::string_view name, std::string_view value) {
    for (auto& [existing, existingValue] : entries_) {
        if (web::HeaderNameEquals(existing, name)) {
            existingValue = std::string(value);
            return;
        }
    }
    entries_.emplace_back(std::string(name), std::string(value));
}

void RequestHeaders::SetOrRemove(std::string_view name, std::string_view value) {
    if (StringExtensions::IsNotNullOrWhiteSpace(value))
        Set(name, value);
    else
        Remove(name);
}

namespace {
constexpr std::string_view kBearer = "Bearer ";
}

std::optional<std::string> RequestHeaders::BearerToken() const {
    auto header = Get("Authorization");
    if (!header) return std::nullopt;
    return header->size() > kBearer.size() ? header->substr(kBearer.size()) : std::string();
}

void RequestHeaders::SetBearerToken(std::string_view token) {
    if (StringExtensions::IsNotNullOrWhiteSpace(token))
        Set("Authorization", std::string(kBearer) + std::string(token));
    else
        Remove("Authorization");
}

bool RequestHeaders::Remove(std::string_view name) {
    auto found = std::find_if(entries_.begin(), entries_.end(),
                              [&](const auto& entry) { return web::HeaderNameEquals(entry.first, name); });
    if (found == entries_.end()) return false;
    entries_.erase(found);
    return true;
}

std::optional<std::string> RequestHeaders::Get(std::string_view name) const {
    for (const auto& [existing, value] : entries_) {
        if (web::HeaderNameEquals(existing, name)) return value;
    }
    return std::nullopt;
}

}  // namespace korvan
