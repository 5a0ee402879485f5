#pragma once
// The global, ordered list of text-parameter providers that localised texts ask for the values
// of their "{[name]}" parameters: the first provider with an answer wins. Main thread.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace korvan::l10n {

class ILocalizationParamsProvider {
public:
    virtual ~ILocalizationParamsProvider() = default;
    // None when this provider does not know the parameter.
    virtual std::optional<std::string> GetParameterValue(std::string_view param) const = 0;
};

class LocalizationParamsProviders {
public:
    // Puts `provider` in front of the others; the list does not own it.
    static void AddFirst(ILocalizationParamsProvider* provider);
    // Puts `provider` behind the others.
    static void AddLast(ILocalizationParamsProvider* provider);
    static void Remove(ILocalizationParamsProvider* provider);
    // The first answer of the providers, in list order.
    static std::optional<std::string> GetParameterValue(std::string_view param);
};

}  // namespace korvan::l10n
