/*
 * Sums or averages a span of values, each average dividing the sum of its own number type by the
 * count.
 */
#include "core/reactive/ProgressUtils.h"

#include <numeric>

namespace korvan::detail {

// The 0LL start makes the addition 64-bit: two values of 2000000000 give 4000000000 instead of
// overflowing int.
float CalculateSumFn::operator()(std::span<const int> values) const {
    // Summed as integers, as the counts are, and only then turned into a float.
    return static_cast<float>(std::accumulate(values.begin(), values.end(), 0LL));
}

float CalculateSumFn::operator()(std::span<const float> values) const {
    return std::accumulate(values.begin(), values.end(), 0.0f);
}

double CalculateSumFn::operator()(std::span<const double> values) const {
    return std::accumulate(values.begin(), values.end(), 0.0);
}

float CalculateAverageFn::operator()(std::span<const float> values) const {
    // Without this, an empty span would divide 0 by 0 and give NaN.
    if (values.empty()) return 0.0f;
    return CalculateSumFn{}(values) / static_cast<float>(values.size());
}

double CalculateAverageFn::operator()(std::span<const double> values) const {
    if (values.empty()) return 0.0;
    return CalculateSumFn{}(values) / static_cast<double>(values.size());
}

}  // namespace korvan::detail
