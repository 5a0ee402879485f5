/*
 * Puts a confirmation alert between a link and the system's browser. A link that passes the web
 * address check is kept in currentUrl_ while its alert is open, and the localisation system reads
 * it back through GetParameterValue to fill the alert's texts. The buttons and the dismissal all
 * report through one shared callback, which answers a single time. Initialize must run before
 * links can arrive through the slot, and Dispose undoes both of its registrations.
 */
#include "app/actions/AppOpenURLHandler.h"

#include "app/l10n/LocalizationUtils.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/native/Native.h"

namespace korvan::app {

AppOpenURLHandler::AppOpenURLHandler(std::shared_ptr<IOpenUrlActionHandlerManager> slot) : slot_(std::move(slot)) {}

void AppOpenURLHandler::Initialize() {
    slot_->SetHandler(shared_from_this());
    // Registered as a plain pointer, so Dispose has to take it out again before the handler is
    // destroyed.
    l10n::LocalizationParamsProviders::AddLast(this);
}

void AppOpenURLHandler::Dispose() {
    if (slot_->Handler().get() == this) slot_->SetHandler(nullptr);
    l10n::LocalizationParamsProviders::Remove(this);
}

void AppOpenURLHandler::HandleOpenUrlAction(const std::string& url) { OpenURLWithCallback(url, {}); }

void AppOpenURLHandler::OpenURLWithCallback(const std::string& url, std::function<void(bool)> opened) {
    // The confirmation hides the query, so the user cannot judge a scheme either: only web
    // addresses are offered at all.
    if (!native::IsWebUrl(url)) {
        Log::Warning("A link that is not a web address is not opened: {}", url);
        if (opened) opened(false);
        return;
    }
    // Set before the alert's texts are looked up, because a term that uses the "url" parameter
    // asks for it during that lookup.
    currentUrl_ = url;
    // Numbers the alerts so that a late dismissal cannot clear a newer link: if alert 1 is
    // dismissed after alert 2 was opened, 1 differs from 2 and currentUrl_ stays.
    const uint64_t confirmation = ++confirmation_;
    // The first report wins: a confirm followed by the dismissal reports true once.
    auto report = std::make_shared<std::function<void(bool)>>(std::move(opened));
    auto once = [report](bool value) {
        // The shared function is emptied before it is called, so a second report, even one made
        // from inside the callback, finds nothing to call.
        if (auto callback = std::exchange(*report, {})) callback(value);
    };

    native::Alert alert;
    alert.Title = LocalizationUtils::LocalizeTermForAlert("Open-URL-Prompt-Header");
    alert.Message = LocalizationUtils::LocalizeTermForAlert("Open-URL-Prompt-Description");
    auto addCancel = [&] {
        alert.AddButton(native::AlertButtonRole::Negative,
                        LocalizationUtils::LocalizeTermForAlert("Open-URL-Prompt-Cancel-Button"), [once] { once(false); });
    };
    auto addConfirm = [&] {
        alert.AddButton(native::AlertButtonRole::Positive,
                        LocalizationUtils::LocalizeTermForAlert("Open-URL-Prompt-Confirm-Button"), [once, url] {
                            // Reported before the system is asked to open the link, so true means
                            // confirmed, not opened.
                            once(true);
                            native::Native::Urls().OpenUrl(url);
                        });
    };
    if (engine::Application::Platform() == engine::RuntimePlatform::IPhonePlayer) {
        addCancel();
        addConfirm();
    } else {
        addConfirm();
        addCancel();
    }
    std::weak_ptr<AppOpenURLHandler> weak = weak_from_this();
    // The alert may outlive the handler, hence the weak pointer; the caller still gets its answer
    // then, as the report does not need the handler.
    alert.OnDismissed([weak, confirmation, once] {
        if (auto self = weak.lock(); self && self->confirmation_ == confirmation) self->currentUrl_.reset();
        once(false);
    });
    native::Native::Alerts().Show(std::move(alert));
}

std::optional<std::string> AppOpenURLHandler::GetParameterValue(std::string_view name) const {
    if (name != "url" || !currentUrl_) return std::nullopt;
    const auto question = currentUrl_->find('?');
    if (question == std::string::npos || question == 0) return *currentUrl_;
    return currentUrl_->substr(0, question);
}

}  // namespace korvan::app
