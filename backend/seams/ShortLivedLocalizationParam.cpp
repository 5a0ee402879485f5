/*
 * Puts one name and value pair in front of the global localization providers and answers lookups
 * for exactly that name.
 */
#include "backend/seams/ShortLivedLocalizationParam.h"

namespace korvan::app {

ShortLivedLocalizationParam::ShortLivedLocalizationParam(std::string param, std::string value)
    : param_(std::move(param)), value_(std::move(value)) {
    l10n::LocalizationParamsProviders::AddFirst(this);
}

ShortLivedLocalizationParam::~ShortLivedLocalizationParam() { Dispose(); }

std::optional<std::string> ShortLivedLocalizationParam::GetParameterValue(std::string_view param) const {
    if (param == param_) return value_;
    return std::nullopt;
}

void ShortLivedLocalizationParam::Dispose() {
    // The destructor calls this too, so after an explicit Dispose the second pass ends here.
    if (!registered_) return;
    registered_ = false;
    l10n::LocalizationParamsProviders::Remove(this);
}

}  // namespace korvan::app
