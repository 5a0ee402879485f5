#pragma once
// The usual ways of combining the values of a progress collection.

#include <span>

namespace korvan {

namespace detail {
struct CalculateSumFn {
    float operator()(std::span<const int> values) const;
    float operator()(std::span<const float> values) const;
    double operator()(std::span<const double> values) const;
};
struct CalculateAverageFn {
    float operator()(std::span<const float> values) const;
    double operator()(std::span<const double> values) const;
};
}  // namespace detail

// Function objects rather than overloaded functions, so that they can be handed to a
// ReactiveProgressCollection as they are: ReactiveProgressCollection<float>(ProgressUtils::CalculateAverage).
// Empty input gives 0. Pure, any thread.
struct ProgressUtils {
    static constexpr detail::CalculateSumFn CalculateSum{};
    // The sum divided by the number of values.
    static constexpr detail::CalculateAverageFn CalculateAverage{};
};

}  // namespace korvan
