#include "app/l10n/AppTerms.h"

#include "platform/l10n/TermStore.h"

namespace korvan::app {

// Generated from terms/en.json at configure time.
extern const char* const kAppTermsJson;

void EnsureAppTermsLoaded() {
    for (const auto& source : l10n::TermStore::Sources())
        if (source->Name() == kAppTermSourceName) return;
    // The list of sources is kept in order: the app's comes first, as it names the app's languages.
    l10n::TermStore::AddSource(l10n::TermSource::FromJson(kAppTermsJson, std::string(kAppTermSourceName)));
}

}  // namespace korvan::app
