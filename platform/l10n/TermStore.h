#pragma once
// The term store: the app's texts as terms, translated per language from JSON term sources, with
// the current language, fallback between languages, "{[name]}" parameters from the global
// providers and the "localise again" event that texts on screen listen to. Main thread only; the
// store is process-wide (as the device's language is), and ResetForTests empties it.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Event.h"

namespace korvan::l10n {

// A term source that cannot be read: the message names the source and what was wrong.
class TermSourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TermLanguage {
    std::string Name;  // display name, as the language list shows it
    std::string Code;  // "en", "ar", "fa-IR", ...
};

// One table of terms over a list of languages. JSON form:
//   {"languages": [{"name": "English", "code": "en"}, ...],
//    "terms": {"Some-Term": {"en": "Text", "ar": "..."}, ...}}
// A term may lack a text for some languages; a text for a code the source does not list is an
// error, as are duplicate language codes.
class TermSource {
public:
    // `name` only labels errors and lookups ("app", a file path).
    static std::shared_ptr<TermSource> FromJson(std::string_view json, std::string name);

    const std::string& Name() const { return name_; }
    const std::vector<TermLanguage>& Languages() const { return languages_; }
    // -1 when the source does not offer the code (exact, case-sensitive).
    int LanguageIndex(std::string_view code) const;
    bool HasTerm(std::string_view term) const;
    // The term's text in language `index`; with fallback, the first other language's text when
    // that one has none.
    std::optional<std::string> Text(std::string_view term, int index) const;
    // Adds or replaces terms and languages from another JSON text of the same form.
    void Merge(std::string_view json);

    bool FallbackToOtherLanguage() const { return fallback_; }
    void SetFallbackToOtherLanguage(bool fallback) { fallback_ = fallback; }

private:
    struct Term {
        std::string key;
        std::vector<std::optional<std::string>> texts;  // per language index
    };
    TermSource() = default;
    const Term* Find(std::string_view term) const;

    std::string name_;
    std::vector<TermLanguage> languages_;
    std::vector<Term> terms_;  // sorted by key
    bool fallback_ = false;
};

class TermStore {
public:
    // Adds a source at the end of the list (the first source is the app's language list). A
    // source of the same name is replaced in place.
    static void AddSource(std::shared_ptr<TermSource> source);
    static const std::vector<std::shared_ptr<TermSource>>& Sources();
    // Empties the store: no sources, no current language, no listeners of "localise again".
    static void ResetForTests();

    // The language texts are translated into. Until one is set it is the device's language when
    // a source offers it (also by its language part: "de-AT" finds "de"), else the first
    // language of the first source, else empty.
    static std::string CurrentLanguageCode();
    static std::string CurrentLanguageName();
    // Sets the current language when a source offers `code` and it differs from the current one;
    // texts must then be localised again (LocalizeAgain is raised). Answers whether it changed.
    static bool SetCurrentLanguageCode(std::string_view code);
    // Whether the current language is written right to left.
    static bool IsRightToLeft();

    // The device's language code ("en-US"), from the locale environment (LANGUAGE, LC_ALL,
    // LC_MESSAGES, LANG); "en" when none is set or it is "C" / "POSIX". `force` reads the
    // environment anew instead of the value found at the first call.
    static std::string DeviceLanguageCode(bool force = false);
    // The display name of the device's language in the sources, else its code.
    static std::string DeviceLanguageName(bool force = false);

    // The translation of `term` in the current language (or `languageOverride`), from the first
    // source that has the term; none when no source has a text for it. With `applyParameters`,
    // each "{[name]}" is replaced by the global providers' value for name; a parameter nobody
    // answers stays as written. When a value is itself a term of the store it is translated
    // first, so a parameter can carry a localised word.
    static std::optional<std::string> Translate(std::string_view term, bool applyParameters = true,
                                                std::string_view languageOverride = {});
    // Replaces the "{[name]}" parameters of a text as Translate does.
    static std::string ApplyParameters(std::string_view text);

    // The decimal separator of the current language's culture ("." or ",").
    static char DecimalSeparator();

    // Raised when texts on screen must be translated again: a language change or Raise().
    static engine::IEvent<>& LocalizeAgain();
    static void RaiseLocalizeAgain();
};

}  // namespace korvan::l10n
