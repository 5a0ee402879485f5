/*
 * Parses JSON into term sources and resolves terms through an ordered list of them, in a language
 * worked out anew at each query. The static store functions share one StoreState: the sources, the
 * chosen code, the cached device code and the event. Because the current language follows from the
 * choice, the device and what the sources offer, adding a source can alter it. Translate hands its
 * text to ApplyParameters, which asks the global providers and calls Translate back without
 * parameters, so the two nest only once.
 */
#include "platform/l10n/TermStore.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/l10n/LocalizationParamsProviders.h"
#include "platform/l10n/RTLLanguage.h"

namespace korvan::l10n {
namespace {

struct StoreState {
    std::vector<std::shared_ptr<TermSource>> sources;
    std::string current;  // empty: not chosen yet
    // Filled by the first DeviceLanguageCode call and kept until a forced read or a reset.
    std::optional<std::string> device;
    engine::Event<> localizeAgain;
};

StoreState& State() {
    static StoreState state;
    return state;
}

std::string LanguagePart(std::string_view code) {
    const auto cut = code.find_first_of("-_");
    return std::string(code.substr(0, cut));
}

// Takes the first variable that yields a usable code and turns it into the form the sources use:
// "de_AT.UTF-8" loses its encoding, then becomes "de-AT".
std::string ReadDeviceLanguage() {
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        std::string code(value);
        code = code.substr(0, code.find(':'));  // LANGUAGE may list several
        code = code.substr(0, code.find_first_of(".@"));
        // Tested after the cuts, so "C.UTF-8" counts as "C" too, and the next variable gets its
        // turn.
        if (code.empty() || code == "C" || code == "POSIX") continue;
        std::replace(code.begin(), code.end(), '_', '-');
        return code;
    }
    return "en";
}

// The code a source offers for `code`, exactly or by its language part.
std::optional<std::string> OfferedCode(std::string_view code) {
    if (code.empty()) return std::nullopt;
    // Exact matches are tried in all sources before any language part, so "de-AT" in the second
    // source beats "de" in the first.
    for (const auto& source : State().sources)
        if (source->LanguageIndex(code) >= 0) return std::string(code);
    // The shortening works both ways: "de-AT" finds "de", and "de" finds "de-CH". With several
    // candidates the earliest source, then its listing order, decides. Letter case must match.
    const auto part = LanguagePart(code);
    for (const auto& source : State().sources)
        for (const auto& language : source->Languages())
            if (LanguagePart(language.Code) == part) return language.Code;
    return std::nullopt;
}

std::string NameOf(std::string_view code) {
    for (const auto& source : State().sources)
        if (const int index = source->LanguageIndex(code); index >= 0) return source->Languages()[index].Name;
    return {};
}

}  // namespace

// The name is set before Merge runs, because Merge puts it into its error messages. The
// constructor is private, which rules out make_shared here.
std::shared_ptr<TermSource> TermSource::FromJson(std::string_view json, std::string name) {
    std::shared_ptr<TermSource> source(new TermSource());
    source->name_ = std::move(name);
    source->Merge(json);
    return source;
}

// Works on copies of the languages and terms and moves them into place only at the end, so an
// error anywhere in the JSON leaves the source as it was.
void TermSource::Merge(std::string_view json) {
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(json);
    } catch (const nlohmann::json::exception& error) {
        throw TermSourceError(fmt::format("term source \"{}\" is not valid JSON: {}", name_, error.what()));
    }
    // Throws on every call, and the checks below rely on that: after a failed lookup, for
    // instance, the end iterator is never dereferenced.
    const auto fail = [this](const std::string& what) {
        throw TermSourceError(fmt::format("term source \"{}\": {}", name_, what));
    };
    if (!root.is_object()) fail("the top level must be an object");
    auto languages = languages_;
    if (auto it = root.find("languages"); it != root.end()) {
        if (!it->is_array()) fail("\"languages\" must be an array");
        // Catches duplicates within this JSON text only. A code known from an earlier merge is
        // allowed; it gets the new name and keeps its index.
        std::set<std::string> listed;
        for (const auto& entry : *it) {
            if (!entry.is_object() || !entry.contains("code") || !entry["code"].is_string() || !entry.contains("name") ||
                !entry["name"].is_string())
                fail("each language needs a \"name\" and a \"code\" text");
            TermLanguage language{entry["name"].get<std::string>(), entry["code"].get<std::string>()};
            if (language.Code.empty()) fail("a language code is empty");
            if (!listed.insert(language.Code).second) fail(fmt::format("language \"{}\" is listed twice", language.Code));
            // New languages go to the end and known ones stay put, because the texts of each term
            // are stored by language index; reordering would attach texts to the wrong language.
            auto same = std::find_if(languages.begin(), languages.end(),
                                     [&](const TermLanguage& known) { return known.Code == language.Code; });
            if (same != languages.end())
                same->Name = language.Name;
            else
                languages.push_back(std::move(language));
        }
    }
    std::vector<Term> terms = terms_;
    // Gives the existing terms an empty slot for each language just added, so the write by index
    // further down stays in range.
    for (auto& term : terms) term.texts.resize(languages.size());
    if (auto it = root.find("terms"); it != root.end()) {
        if (!it->is_object()) fail("\"terms\" must be an object");
        for (const auto& [key, texts] : it->items()) {
            if (!texts.is_object()) fail(fmt::format("term \"{}\" must map language codes to texts", key));
            // Finds the key or the place where it belongs, so that inserting keeps the vector
            // sorted, which the binary search in Find needs: "B" goes between "A" and "C".
            auto found = std::lower_bound(terms.begin(), terms.end(), key,
                                          [](const Term& term, const std::string& k) { return term.key < k; });
            if (found == terms.end() || found->key != key)
                found = terms.insert(found, Term{key, std::vector<std::optional<std::string>>(languages.size())});
            // Only the codes named here are written; a term's texts in other languages survive the
            // merge.
            for (const auto& entry : texts.items()) {
                const std::string& code = entry.key();
                const auto& text = entry.value();
                auto language = std::find_if(languages.begin(), languages.end(),
                                             [&](const TermLanguage& known) { return known.Code == code; });
                if (language == languages.end())
                    fail(fmt::format("term \"{}\" has a text for \"{}\", which is not among the languages", key, code));
                if (!text.is_string()) fail(fmt::format("the \"{}\" text of term \"{}\" must be a string", code, key));
                found->texts[language - languages.begin()] = text.get<std::string>();
            }
        }
    }
    languages_ = std::move(languages);
    terms_ = std::move(terms);
}

int TermSource::LanguageIndex(std::string_view code) const {
    for (size_t i = 0; i < languages_.size(); ++i)
        if (languages_[i].Code == code) return static_cast<int>(i);
    return -1;
}

// The pointer leads into terms_ and holds only until the next Merge replaces that vector.
const TermSource::Term* TermSource::Find(std::string_view term) const {
    auto found = std::lower_bound(terms_.begin(), terms_.end(), term,
                                  [](const Term& entry, std::string_view k) { return entry.key < k; });
    return found != terms_.end() && found->key == term ? &*found : nullptr;
}

bool TermSource::HasTerm(std::string_view term) const { return Find(term) != nullptr; }

std::optional<std::string> TermSource::Text(std::string_view term, int index) const {
    const Term* entry = Find(term);
    if (!entry) return std::nullopt;
    // An index of -1, which LanguageIndex gives for an unknown code, fails the range test and goes
    // on to the fallback instead of reading out of bounds.
    if (index >= 0 && index < static_cast<int>(entry->texts.size()) && entry->texts[index]) return entry->texts[index];
    if (!fallback_) return std::nullopt;
    // Fallback takes the first text in the order the languages are listed, so that order is also a
    // preference.
    for (const auto& text : entry->texts)
        if (text) return text;
    return std::nullopt;
}

void TermStore::AddSource(std::shared_ptr<TermSource> source) {
    if (!source) throw std::invalid_argument("TermStore::AddSource: no source");
    auto& sources = State().sources;
    for (auto& known : sources)
        if (known->Name() == source->Name()) {
            // Taking over the old slot keeps the source's rank, which decides whose text wins in
            // Translate.
            known = std::move(source);
            return;
        }
    sources.push_back(std::move(source));
}

const std::vector<std::shared_ptr<TermSource>>& TermStore::Sources() { return State().sources; }

// Also drops the cached device code, so the next query reads the environment again.
void TermStore::ResetForTests() {
    State().sources.clear();
    State().current.clear();
    State().device.reset();
    State().localizeAgain.Clear();
}

std::string TermStore::CurrentLanguageCode() {
    auto& state = State();
    // The choice is checked against the sources each time. If they no longer offer it, the
    // device's language steps in, but the choice stays stored and counts again once a source
    // offers it.
    if (!state.current.empty() && OfferedCode(state.current)) return state.current;
    if (auto device = OfferedCode(DeviceLanguageCode())) return *device;
    // Sources without languages are passed over; the result is empty only when no source lists
    // one.
    for (const auto& source : state.sources)
        if (!source->Languages().empty()) return source->Languages().front().Code;
    return {};
}

std::string TermStore::CurrentLanguageName() { return NameOf(CurrentLanguageCode()); }

bool TermStore::SetCurrentLanguageCode(std::string_view code) {
    const auto offered = OfferedCode(code);
    if (!offered) return false;
    // Must be worked out before the assignment below, since CurrentLanguageCode reads the stored
    // choice.
    const bool changed = *offered != CurrentLanguageCode();
    // Stores the code a source offers, so a request for "de-AT" may store "de". This happens even
    // when nothing changes, which pins a language that so far only followed the device.
    State().current = *offered;
    // Raised after the new code is stored, so listeners that translate at once get the new
    // language.
    if (changed) RaiseLocalizeAgain();
    return changed;
}

bool TermStore::IsRightToLeft() { return IsRTLLanguage(CurrentLanguageCode()); }

std::string TermStore::DeviceLanguageCode(bool force) {
    auto& device = State().device;
    if (force || !device) device = ReadDeviceLanguage();
    return *device;
}

// Falls back to the raw code both when no source offers the language and when its listed name is
// empty.
std::string TermStore::DeviceLanguageName(bool force) {
    const auto code = DeviceLanguageCode(force);
    const auto offered = OfferedCode(code);
    const auto name = offered ? NameOf(*offered) : std::string();
    return name.empty() ? code : name;
}

std::optional<std::string> TermStore::Translate(std::string_view term, bool applyParameters,
                                                std::string_view languageOverride) {
    const std::string code = languageOverride.empty() ? CurrentLanguageCode() : std::string(languageOverride);
    // A source that has the term but no text for this language does not end the search; later
    // sources are still asked. The code is matched exactly here, without trying its language part.
    for (const auto& source : State().sources) {
        if (!source->HasTerm(term)) continue;
        auto text = source->Text(term, source->LanguageIndex(code));
        if (!text) continue;
        return applyParameters ? ApplyParameters(*text) : *text;
    }
    return std::nullopt;
}

// Copies the text piece by piece. In "Hi {[user]}!" the opening is at 3 and the close at 9, so the
// name is the 4 characters from 5, and the scan resumes at 11 with "!". Inserted values are not
// scanned again, so a "{[" inside a value stays as it is.
std::string TermStore::ApplyParameters(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        const auto open = text.find("{[", at);
        // Without an opening, close becomes npos as well, so the one test below covers both a text
        // with no more parameters and an unterminated "{[". The rest is then copied unchanged.
        const auto close = open == std::string_view::npos ? open : text.find("]}", open + 2);
        if (close == std::string_view::npos) {
            out.append(text.substr(at));
            break;
        }
        out.append(text.substr(at, open - at));
        const auto name = text.substr(open + 2, close - open - 2);
        if (auto value = LocalizationParamsProviders::GetParameterValue(name)) {
            // A value that is a term is shown translated (without parameters: no recursion).
            auto translated = Translate(*value, false);
            out.append(translated ? *translated : *value);
        } else {
            out.append(text.substr(open, close + 2 - open));
        }
        at = close + 2;
    }
    return out;
}

// Decides by language part, so "de-AT" gets the comma of "de"; a language not in the list, or no
// language at all, gets the point.
char TermStore::DecimalSeparator() {
    static const char* const commaLanguages[] = {"de", "fr", "es", "it", "pt", "ru", "tr", "nl", "pl", "cs", "sk", "sv",
                                                 "da", "fi", "nb", "no", "el", "hu", "ro", "uk", "id", "vi", "fa"};
    const auto part = LanguagePart(CurrentLanguageCode());
    for (const char* language : commaLanguages)
        if (part == language) return ',';
    return '.';
}

engine::IEvent<>& TermStore::LocalizeAgain() { return State().localizeAgain; }
void TermStore::RaiseLocalizeAgain() { State().localizeAgain.Invoke(); }

}  // namespace korvan::l10n
