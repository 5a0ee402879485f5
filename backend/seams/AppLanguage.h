#pragma once
// A language the user can choose for the app, as the app shell's device preferences hold it
// (their chosen-language property). The backend reads only the code: a right-to-left code makes
// it store feed and category titles in their right-to-left display form.

#include <string>

namespace korvan {

struct AppLanguage {
    std::string Name;  // as shown in the language list
    std::string Code;  // "en", "ar", "fa-IR", ...

    friend bool operator==(const AppLanguage&, const AppLanguage&) = default;
};

}  // namespace korvan
