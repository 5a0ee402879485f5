/*
 * Joins texts that the Format templates have already formatted.
 */
#include "core/extensions/EnumerableExtensions.h"

namespace korvan::detail {

std::string JoinFormatted(const std::vector<std::string>& items, std::string_view separator, std::string_view empty) {
    // Must come first, as front() needs an item. Separators then precede later items only: "a",
    // "b" give "a,b".
    if (items.empty()) return std::string(empty);
    std::string result = items.front();
    for (size_t i = 1; i < items.size(); ++i) {
        result += separator;
        result += items[i];
    }
    return result;
}

}  // namespace korvan::detail
