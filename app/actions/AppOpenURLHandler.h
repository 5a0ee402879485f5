#pragma once
// The app's handler of links that spots and pages want to open outside the app: the user confirms
// first (the message shows the link without its query), then the system opens it. Only web
// addresses leave the app. One for the whole app; main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/actions/ActionHandlerManagers.h"
#include "platform/di/Inject.h"
#include "platform/di/Lifecycle.h"
#include "platform/l10n/LocalizationParamsProviders.h"

namespace korvan::app {

class AppOpenURLHandler final : public IOpenUrlActionHandler,
                                public l10n::ILocalizationParamsProvider,
                                public di::IInitializable,
                                public IDisposable,
                                public std::enable_shared_from_this<AppOpenURLHandler> {
public:
    using Inject = di::Inject<IOpenUrlActionHandlerManager>;
    explicit AppOpenURLHandler(std::shared_ptr<IOpenUrlActionHandlerManager> slot);

    // Takes the runtime's open-url slot; becomes a localisation parameter source.
    void Initialize() override;
    // Empties the slot only while it still holds this handler.
    void Dispose() override;

    void HandleOpenUrlAction(const std::string& url) override;
    // `opened` (may be empty) hears once: true when the user confirmed, false when cancelled or
    // dismissed, or when the link is not a web address (which is logged and never shown).
    void OpenURLWithCallback(const std::string& url, std::function<void(bool)> opened);

    // "url": the link of the open confirmation up to its first '?' (whole when it starts with
    // one); none without an open confirmation or for any other name.
    std::optional<std::string> GetParameterValue(std::string_view name) const override;

private:
    std::shared_ptr<IOpenUrlActionHandlerManager> slot_;
    std::optional<std::string> currentUrl_;
    uint64_t confirmation_ = 0;  // which confirmation currentUrl_ belongs to
};

}  // namespace korvan::app
