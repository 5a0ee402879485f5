/*
 * Converts between enumeration values and JSON for the header's template, working on plain 64-bit
 * numbers and a member list so that it need not know the enumeration. Read tries a JSON integer,
 * then a number held in text, then the names. It returns nothing on failure, and the template puts
 * its fallback there.
 */
#include "backend/records/json/StringEnumConverterWithFallback.h"

#include <cctype>
#include <charconv>

namespace korvan::enum_json {
namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The casts matter because tolower is undefined for negative char values other than EOF.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

std::optional<std::int64_t> InRange(std::int64_t value, std::int64_t min, std::int64_t max) {
    if (value < min || value > max) return std::nullopt;
    return value;
}

std::optional<std::int64_t> ParseInteger(std::string_view text) {
    // from_chars accepts a leading minus but no plus, so "+5" needs its sign removed.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Text must be used up entirely: "12a" stops at the "a" and is refused.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::string_view TrimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

std::optional<std::int64_t> Read(const nlohmann::json& json, std::span<const Member> members, std::int64_t min,
                                 std::int64_t max) {
    if (json.is_number_integer()) {
        // Checked before the signed conversion, where 18446744073709551615 would turn into -1 and
        // could pass the range test.
        if (json.is_number_unsigned() && json.get<std::uint64_t>() > static_cast<std::uint64_t>(max))
            return std::nullopt;
        return InRange(json.get<std::int64_t>(), min, max);
    }
    if (!json.is_string()) return std::nullopt;
    const std::string_view text = TrimBlanks(json.get_ref<const std::string&>());
    if (text.empty()) return std::nullopt;
    // Numeric text out of range ends here and is not tried as a name.
    if (const auto number = ParseInteger(text)) return InRange(*number, min, max);
    // The exact pass covers the whole list first, so names differing only in case stay distinct.
    for (const auto& member : members) {
        if (member.Name == text) return member.Value;
    }
    for (const auto& member : members) {
        if (EqualsIgnoringCase(member.Name, text)) return member.Value;
    }
    return std::nullopt;
}

// When members share a value, the first listed gives the name.
nlohmann::ordered_json Write(std::int64_t value, std::span<const Member> members) {
    for (const auto& member : members) {
        if (member.Value == value) return std::string(member.Name);
    }
    return value;
}

}  // namespace korvan::enum_json
