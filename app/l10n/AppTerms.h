#pragma once
// The app's own term source: the English texts of every term the app shows, compiled in from
// app/l10n/terms/en.json. Main thread only.

#include <string_view>

namespace korvan::app {

// The source's name in the term store.
inline constexpr std::string_view kAppTermSourceName = "app";

// Puts the app's term source into the store unless it is there already (the store may have been
// emptied since).
void EnsureAppTermsLoaded();

}  // namespace korvan::app
