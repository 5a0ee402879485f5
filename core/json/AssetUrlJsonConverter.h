#pragma once
// Cleans asset URLs on the members that name it (never chosen by type, and it does not write: the
// member's text is written as it is).
//
// A value that is not a string, is blank, or does not start with "http" (letter case matters) keeps
// the member's existing value. A text that is not an absolute URL is kept unchanged. Otherwise the
// URL comes back as scheme, host, port and path, then "?" and the query; the fragment and any
// user name are dropped, a default port is left out, and a trailing "?" is removed. In the query,
// escapes of letters, digits and "-._~" are decoded (they mean the same either way); every other
// escape stays, so the query keeps its meaning.

#include <string>
#include <string_view>

#include "platform/json/JsonConverter.h"

namespace korvan {

class AssetUrlJsonConverter final : public JsonConverter<std::string> {
public:
    bool CanConvert(std::type_index) const override { return false; }
    bool CanWrite() const override { return false; }

    std::string ReadValue(const nlohmann::json& json, const std::string& existing,
                          const JsonMapper& mapper) const override;

    // The cleaned form of an absolute URL; any other text unchanged.
    static std::string CleanUrl(std::string_view url);
};

}  // namespace korvan
