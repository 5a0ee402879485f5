#pragma once
// Filters of streams of values that may be null.

#include <optional>
#include <type_traits>

#include "platform/rx/Observable.h"
#include "platform/rx/Operators.h"

namespace korvan {

namespace detail {
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
}  // namespace detail

// What may be null: pointers, smart pointers, engine handles (null also once their object is
// destroyed), functions and optionals.
template <class T>
concept Nullable = detail::IsOptional<T>::value || requires(const T& value) {
    { value == nullptr } -> std::convertible_to<bool>;
};

struct ObservableExtensions {
    // Only the values that are not null.
    template <Nullable T>
    static rx::Observable<T> WhereNotNull(const rx::Observable<T>& source) {
        return source.Where([](const T& value) {
            if constexpr (detail::IsOptional<T>::value)
                return value.has_value();
            else
                return !(value == nullptr);
        });
    }
};

}  // namespace korvan
