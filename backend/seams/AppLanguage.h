#pragma once
// A language the user can choose for the app, as the app shell's device preferences hold it
// (their chosen-language property). The backend reads only the code: a right-to-left code makes
// it store feed and category titles in their right-to-left display form.

#include <cstddef>
#include <functional>
#include <string>

namespace korvan {

struct AppLanguage {
    std::string Name;  // as shown in the language list
    std::string Code;  // "en", "ar", "fa-IR", ...

    // No language chosen: both texts empty.
    static AppLanguage Empty() { return {}; }

    friend bool operator==(const AppLanguage&, const AppLanguage&) = default;
    // Languages sort by name alone (ordinal), as the language list shows them.
    int CompareTo(const AppLanguage& other) const { return Name.compare(other.Name); }
    size_t Hash() const { return (std::hash<std::string>()(Name) * 397) ^ std::hash<std::string>()(Code); }
};

}  // namespace korvan

template <>
struct std::hash<korvan::AppLanguage> {
    size_t operator()(const korvan::AppLanguage& language) const { return language.Hash(); }
};
