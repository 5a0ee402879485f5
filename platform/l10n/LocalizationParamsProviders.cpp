/*
 * Keeps unowned provider pointers in one unlocked process-wide vector and asks them from front to
 * back until one answers, so a provider must be removed before it is destroyed.
 */
#include "platform/l10n/LocalizationParamsProviders.h"

#include <algorithm>
#include <vector>

namespace korvan::l10n {
namespace {

// Built on the first call, so a provider that registers itself during static initialisation still
// finds a live vector.
std::vector<ILocalizationParamsProvider*>& Providers() {
    static std::vector<ILocalizationParamsProvider*> providers;
    return providers;
}

}  // namespace

void LocalizationParamsProviders::AddFirst(ILocalizationParamsProvider* provider) {
    if (provider) Providers().insert(Providers().begin(), provider);
}

void LocalizationParamsProviders::AddLast(ILocalizationParamsProvider* provider) {
    if (provider) Providers().push_back(provider);
}

void LocalizationParamsProviders::Remove(ILocalizationParamsProvider* provider) {
    auto& providers = Providers();
    // Drops every entry equal to the pointer, so a provider added twice goes with one call; an
    // unknown pointer changes nothing.
    providers.erase(std::remove(providers.begin(), providers.end(), provider), providers.end());
}

std::optional<std::string> LocalizationParamsProviders::GetParameterValue(std::string_view param) {
    // A copy: a provider may add or remove providers while it answers.
    const auto providers = Providers();
    for (const auto* provider : providers) {
        if (auto value = provider->GetParameterValue(param)) return value;
    }
    return std::nullopt;
}

}  // namespace korvan::l10n
