/*
 * Cuts the code at its first separator, lowers the rest and looks it up in a fixed list, so
 * "ur_PK" is tested as "ur".
 */
#include "platform/l10n/RTLLanguage.h"

#include <algorithm>
#include <array>
#include <string>

namespace korvan::l10n {

bool IsRTLLanguage(std::string_view code) {
    static constexpr std::array<std::string_view, 16> kRightToLeft = {
        "ar", "arc", "ckb", "dv", "fa", "he", "iw", "ji", "ks", "ps", "sd", "syr", "ug", "ur", "yi", "prs"};
    const auto end = code.find_first_of("-_");
    std::string language(code.substr(0, end));
    // Lowers ASCII letters by hand, so the result does not depend on the process's C locale.
    std::transform(language.begin(), language.end(), language.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return std::find(kRightToLeft.begin(), kRightToLeft.end(), language) != kRightToLeft.end();
}

}  // namespace korvan::l10n
