#pragma once
// The header set of a backend call: names with their values, in the order first set. Names are
// compared without regard to letter case, as HTTP does, so one name never goes out twice.

#include <optional>
#include <string>
#include <string_view>

#include "platform/web/HttpHeaders.h"

namespace korvan {

class RequestHeaders {
public:
    RequestHeaders() = default;
    RequestHeaders(std::initializer_list<std::pair<std::string, std::string>> entries);

    // Replaces the value in place when the name is there, else appends it.
    void Set(std::string_view name, std::string_view value);
    // Sets the value, or removes the name when the value is blank.
    void SetOrRemove(std::string_view name, std::string_view value);
    // Whether the name was there.
    bool Remove(std::string_view name);
    // "Authorization" without its "Bearer " prefix; none when the header is absent.
    std::optional<std::string> BearerToken() const;
    // "Authorization" = "Bearer " + token; a blank token removes the header.
    void SetBearerToken(std::string_view token);
    std::optional<std::string> Get(std::string_view name) const;
    bool Contains(std::string_view name) const { return Get(name).has_value(); }

    const web::HeaderList& Entries() const { return entries_; }
    size_t Size() const { return entries_.size(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    web::HeaderList entries_;
};

}  // namespace korvan
