#include "backend/http/RequestHeaders.h"

#include <algorithm>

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
