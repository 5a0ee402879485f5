#pragma once
// A translation parameter that exists only while one text is translated: it goes to the front
// of the global providers when made and leaves them when disposed (at the latest when it is
// destroyed), so the newest of two with the same name wins while both live. Main thread only.

#include <string>

#include "platform/l10n/LocalizationParamsProviders.h"
#include "platform/rx/Disposable.h"

namespace korvan::app {

class ShortLivedLocalizationParam final : public l10n::ILocalizationParamsProvider, public IDisposable {
public:
    ShortLivedLocalizationParam(std::string param, std::string value);
    ~ShortLivedLocalizationParam() override;
    ShortLivedLocalizationParam(const ShortLivedLocalizationParam&) = delete;
    ShortLivedLocalizationParam& operator=(const ShortLivedLocalizationParam&) = delete;

    // `value` when `param` equals the name (ordinal), else none.
    std::optional<std::string> GetParameterValue(std::string_view param) const override;
    void Dispose() override;

private:
    std::string param_;
    std::string value_;
    bool registered_ = true;
};

}  // namespace korvan::app
