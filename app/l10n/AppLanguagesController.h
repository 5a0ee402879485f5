#pragma once
// Applies the user's chosen language to the term store: behind the loading page, with a feed
// refresh in the new language, and picks a language on the first start. Also answers the
// translation parameters that name the app's language. One app-wide object, initialised with
// the app's services; main thread only.

#include <memory>
#include <optional>
#include <string>

#include "platform/di/Inject.h"
#include "platform/di/Lifecycle.h"
#include "platform/l10n/LocalizationParamsProviders.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/SerialDisposable.h"

namespace korvan {
class AppCommands;
}

namespace korvan::app {

class AppDevicePrefs;
class AppLanguages;

// Where the language switch shows its wait: the controller's own loading entry of the page
// stack, pushed or moved to the top by Show and removed by Hide.
class ILanguageSwitchCurtain {
public:
    virtual ~ILanguageSwitchCurtain() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

class AppLanguagesController final : public l10n::ILocalizationParamsProvider,
                                     public di::IInitializable,
                                     public IDisposable {
public:
    // How long a feed refresh may keep the loading page after a switch.
    static constexpr double kRefreshWaitSeconds = 3.0;

    using Inject = di::Inject<AppLanguages, korvan::AppCommands, AppDevicePrefs, ILanguageSwitchCurtain>;
    AppLanguagesController(std::shared_ptr<AppLanguages> languages, std::shared_ptr<korvan::AppCommands> commands,
                           std::shared_ptr<AppDevicePrefs> prefs, std::shared_ptr<ILanguageSwitchCurtain> curtain);
    ~AppLanguagesController() override;

    void Initialize() override;
    // The chosen language's name for "applanguage", "app-language", "currentlanguage" and
    // "current_language" (exact), nothing for other names.
    std::optional<std::string> GetParameterValue(std::string_view param) const override;
    void Dispose() override;

private:
    void Switch(const std::string& code);

    std::shared_ptr<AppLanguages> languages_;
    std::shared_ptr<korvan::AppCommands> commands_;
    std::shared_ptr<AppDevicePrefs> prefs_;
    std::shared_ptr<ILanguageSwitchCurtain> curtain_;
    CompositeDisposable subscriptions_;
    std::shared_ptr<SerialDisposable> pendingSwitch_ = std::make_shared<SerialDisposable>();
    bool registered_ = false;
};

}  // namespace korvan::app
