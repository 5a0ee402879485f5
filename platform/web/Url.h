#pragma once
// Reading the parts of an address. Nothing here fetches or checks that a host exists.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korvan::web {

// The host of "scheme://[user[:password]@]host[:port][/path][?query][#fragment]", lower-cased;
// none when the address has no "://" or an empty host. A bracketed IPv6 host keeps its brackets.
std::optional<std::string> UrlHost(std::string_view url);

// The scheme before "://", lower-cased; empty when there is none.
std::string UrlScheme(std::string_view url);

// The text after the first '?' up to the fragment's '#'; empty without a query.
std::string_view UrlQuery(std::string_view url);

// The parameters of a query in their order, names and values unescaped (see UnescapeQueryValue);
// a parameter without '=' has an empty value, empty pieces ("a=1&&b=2") are skipped.
std::vector<std::pair<std::string, std::string>> ParseQuery(std::string_view query);

}  // namespace korvan::web
