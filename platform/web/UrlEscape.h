#pragma once
// Percent-escaping of text placed in URLs. Callers build URLs themselves; requests send them as given.

#include <string>
#include <string_view>

namespace korvan::web {

// For one path segment: every byte but the unreserved ones (A-Z a-z 0-9 - . _ ~) becomes %XX,
// "/" and space included ("a b/c" -> "a%20b%2Fc"). A segment that is "." or ".." is written
// "%2E" or "%2E%2E", so that it names a segment and does not step through the path.
std::string EscapePathSegment(std::string_view text);

// For a query key or value in form encoding: as a path segment, except that a space becomes "+"
// ("a b&c+d" -> "a+b%26c%2Bd").
std::string EscapeQueryValue(std::string_view text);

// The reverse of EscapeQueryValue: "+" becomes a space and %XX its byte (either letter case); a
// "%" without two hex digits after it stays as typed.
std::string UnescapeQueryValue(std::string_view text);

}  // namespace korvan::web
