#pragma once
// Whether a language is written right to left, by its code.

#include <string_view>

namespace korvan::l10n {

// `code` is a language code with an optional region or script ("ar", "fa-IR", "ur_PK", "HE");
// only the language part before the first "-" or "_" counts, in any letter case.
// True for Arabic, Persian (also Dari "prs"), Hebrew (also its old code "iw"), Urdu, Pashto, Sindhi, Uyghur,
// Yiddish (also "ji"), Dhivehi, Kashmiri, Sorani Kurdish, Syriac and Aramaic.
bool IsRTLLanguage(std::string_view code);

}  // namespace korvan::l10n
