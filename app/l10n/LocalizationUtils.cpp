/*
 * Translates terms through the shared term store, with the app's own terms put in first, and
 * reshapes only UI texts for right-to-left display.
 */
#include "app/l10n/LocalizationUtils.h"

#include "app/l10n/AppTerms.h"
#include "platform/l10n/ArabicShaper.h"
#include "platform/l10n/TermStore.h"

namespace korvan::app {
namespace {

std::string Translate(std::string_view term) {
    // Repeated at each call because the store can be emptied in between; otherwise it only walks
    // the source names.
    EnsureAppTermsLoaded();
    auto text = l10n::TermStore::Translate(term);
    return text ? std::move(*text) : std::string(term);
}

}  // namespace

std::string LocalizationUtils::LocalizeTermForAlert(std::string_view term) { return Translate(term); }

std::string LocalizationUtils::LocalizeTermForUI(std::string_view term) {
    auto text = Translate(term);
    if (!l10n::TermStore::IsRightToLeft()) return text;
    l10n::ArabicShaperOptions options;
    options.KeepWesternDigits = true;
    return l10n::ReshapeForDisplay(text, options);
}

std::string LocalizationUtils::LocalizeTermForURL(std::string_view term) { return Translate(term); }

}  // namespace korvan::app
