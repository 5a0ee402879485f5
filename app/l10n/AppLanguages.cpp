/*
 * Reads the offered languages from the first term source on each call, keeping no copy, so a
 * changed source shows at once. The default and the lookup by code both build on GetLanguages.
 */
#include "app/l10n/AppLanguages.h"

#include <stdexcept>

#include "app/l10n/AppTerms.h"
#include "platform/l10n/TermStore.h"

namespace korvan::app {

AppLanguages::AppLanguages() { EnsureAppTermsLoaded(); }

std::string AppLanguages::GetSystemLanguageName() const { return l10n::TermStore::DeviceLanguageName(true); }

std::vector<AppLanguage> AppLanguages::GetLanguages() const {
    const auto& sources = l10n::TermStore::Sources();
    if (sources.empty()) throw std::out_of_range("AppLanguages: there is no term source");
    std::vector<AppLanguage> languages;
    for (const auto& language : sources.front()->Languages()) languages.push_back({language.Name, language.Code});
    return languages;
}

AppLanguage AppLanguages::GetDefaultLanguage() const {
    const auto languages = GetLanguages();
    if (languages.empty()) throw std::out_of_range("AppLanguages: the first term source offers no language");
    return languages.front();
}

// Without any term source this throws, through GetLanguages, rather than returning false.
bool AppLanguages::TryGetLanguageByCode(std::string_view code, AppLanguage& language) const {
    for (const auto& candidate : GetLanguages())
        if (candidate.Code == code) {
            language = candidate;
            return true;
        }
    // Overwrites whatever the caller passed in, so an earlier value does not survive a failed
    // lookup.
    language = AppLanguage::Empty();
    return false;
}

}  // namespace korvan::app
