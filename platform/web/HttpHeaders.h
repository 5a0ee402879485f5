#pragma once
// Header lists as requests send and answers bring them: ordered name/value pairs, names compared
// without regard to letter case.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korvan::web {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

bool HeaderNameEquals(std::string_view a, std::string_view b);

// The value of `name`; several occurrences are joined by ", ". Nothing when absent.
std::optional<std::string> FindHeader(const HeaderList& headers, std::string_view name);

}  // namespace korvan::web
