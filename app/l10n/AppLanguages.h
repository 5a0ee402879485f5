#pragma once
// The languages the app offers: those of the first term source, in its order. Its constructor
// makes sure the app's terms are loaded. Main thread only.

#include <string>
#include <string_view>
#include <vector>

#include "backend/seams/AppLanguage.h"

namespace korvan::app {

using korvan::AppLanguage;

class AppLanguages {
public:
    AppLanguages();

    // The display name of the device's language, detected anew.
    std::string GetSystemLanguageName() const;
    // The first language of the first source; std::out_of_range when there is no source or it
    // offers no language.
    AppLanguage GetDefaultLanguage() const;
    // std::out_of_range when there is no source.
    std::vector<AppLanguage> GetLanguages() const;
    // The first language whose code equals `code` (exact, case-sensitive); false and
    // AppLanguage::Empty() when there is none.
    bool TryGetLanguageByCode(std::string_view code, AppLanguage& language) const;
};

}  // namespace korvan::app
