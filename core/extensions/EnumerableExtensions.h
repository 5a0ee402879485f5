#pragma once
// Emptiness checks and text forms of collections. Formats use the {0} / {1} placeholders of fmt
// ("{0}", "[{0}]", "{0}: {1}", "{0:.2f}"); an item must be printable by fmt. Pure, any thread.

#include <concepts>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace korvan {

namespace detail {
template <typename T>
concept PairLike = requires(const T& pair) {
    pair.first;
    pair.second;
};
// Joins `items` with `separator`, or gives `empty` when there are none.
std::string JoinFormatted(const std::vector<std::string>& items, std::string_view separator, std::string_view empty);
}  // namespace detail

struct EnumerableExtensions {
    // A null collection is a null pointer or an empty optional.
    template <std::ranges::range R>
    static bool IsNullOrEmpty(const R& collection) {
        return std::ranges::begin(collection) == std::ranges::end(collection);
    }
    template <std::ranges::range R>
    static bool IsNullOrEmpty(const R* collection) {
        return collection == nullptr || IsNullOrEmpty(*collection);
    }
    template <std::ranges::range R>
    static bool IsNullOrEmpty(const std::optional<R>& collection) {
        return !collection || IsNullOrEmpty(*collection);
    }
    template <typename C>
    static bool IsNotNullOrEmpty(const C& collection) {
        return !IsNullOrEmpty(collection);
    }

    // Each item formatted with `itemFormat`, joined with `separator`; `empty` when there is none.
    template <std::ranges::range R>
        requires(!detail::PairLike<std::ranges::range_value_t<R>>)
    static std::string Format(const R& collection, std::string_view separator = ",", std::string_view itemFormat = "{0}",
                              std::string_view empty = "<empty>") {
        std::vector<std::string> items;
        for (const auto& item : collection) items.push_back(fmt::format(fmt::runtime(itemFormat), item));
        return detail::JoinFormatted(items, separator, empty);
    }

    // Each item turned to text by `itemToString`, then formatted and joined as above.
    template <std::ranges::range R, typename F>
        requires std::invocable<F&, const std::ranges::range_value_t<R>&>
    static std::string Format(const R& collection, F itemToString, std::string_view separator = ",",
                              std::string_view itemFormat = "{0}", std::string_view empty = "<empty>") {
        std::vector<std::string> items;
        for (const auto& item : collection)
            items.push_back(fmt::format(fmt::runtime(itemFormat), std::string(itemToString(item))));
        return detail::JoinFormatted(items, separator, empty);
    }

    // `itemToString(i)` for i from 0 to the count - 1, formatted and joined as above. Chosen when
    // `itemToString` takes an index but not an item; for collections of numbers, where a callable
    // takes both, the item form above applies.
    template <std::ranges::range R, typename F>
        requires(std::invocable<F&, int> && !std::invocable<F&, const std::ranges::range_value_t<R>&>)
    static std::string Format(const R& collection, F itemToString, std::string_view separator = ",",
                              std::string_view itemFormat = "{0}", std::string_view empty = "<empty>") {
        std::vector<std::string> items;
        const auto count = static_cast<int>(std::ranges::distance(collection));
        for (int i = 0; i < count; ++i)
            items.push_back(fmt::format(fmt::runtime(itemFormat), std::string(itemToString(i))));
        return detail::JoinFormatted(items, separator, empty);
    }

    // Key-value pairs (a map, or a range of pairs): the key as {0}, the value as {1}, joined;
    // an empty input gives the empty text.
    template <std::ranges::range R>
        requires detail::PairLike<std::ranges::range_value_t<R>>
    static std::string Format(const R& pairs, std::string_view separator = ", ",
                              std::string_view keyValueFormat = "{0}: {1}") {
        std::vector<std::string> items;
        for (const auto& pair : pairs) items.push_back(fmt::format(fmt::runtime(keyValueFormat), pair.first, pair.second));
        return detail::JoinFormatted(items, separator, "");
    }
};

}  // namespace korvan
