/*
 * Rounds a number, prints it, trims its zeros and only then swaps in the culture's separator, as
 * the trimming looks for a point.
 */
#include "app/l10n/NumberFormat.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/l10n/TermStore.h"

namespace korvan::app {

std::string FormatNumber(double value, int decimals, bool trimZeros) {
    const double scale = std::pow(10.0, decimals);
    // Rounding comes before printing because fmt alone turns the exact tie 0.125 into 0.12, not
    // 0.13.
    double rounded = std::round(value * scale) / scale;
    if (rounded == 0) rounded = 0;  // no "-0"
    std::string text = fmt::format("{:.{}f}", rounded, decimals);
    if (trimZeros && decimals > 0) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    if (const auto dot = text.find('.'); dot != std::string::npos) text[dot] = l10n::TermStore::DecimalSeparator();
    return text;
}

}  // namespace korvan::app
