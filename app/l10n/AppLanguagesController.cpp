/*
 * Keeps the term store's language in step with the stored choice and supplies that language's name
 * as a text parameter. Initialize subscribes to the choice and settles the first language; each
 * later change runs Switch, which changes the store behind a curtain and refreshes the feeds.
 */
#include "app/l10n/AppLanguagesController.h"

#include "app/device/AppDevicePrefs.h"
#include "app/l10n/AppLanguages.h"
#include "backend/seams/AppCommands.h"
#include "platform/engine/Resources.h"
#include "platform/l10n/TermStore.h"
#include "platform/rx/FrameOperators.h"
#include "platform/rx/Operators.h"
#include "platform/rx/TimeOperators.h"

namespace korvan::app {

AppLanguagesController::AppLanguagesController(std::shared_ptr<AppLanguages> languages,
                                               std::shared_ptr<korvan::AppCommands> commands,
                                               std::shared_ptr<AppDevicePrefs> prefs,
                                               std::shared_ptr<ILanguageSwitchCurtain> curtain)
    : languages_(std::move(languages)),
      commands_(std::move(commands)),
      prefs_(std::move(prefs)),
      curtain_(std::move(curtain)) {}

AppLanguagesController::~AppLanguagesController() { Dispose(); }

void AppLanguagesController::Initialize() {
    l10n::LocalizationParamsProviders::AddLast(this);
    registered_ = true;
    const auto& sources = l10n::TermStore::Sources();
    if (!sources.empty()) sources.front()->SetFallbackToOtherLanguage(true);

    auto chosen = prefs_->ChosenLanguage;
    // Forces the unchanged choice out to its observers. DistinctUntilChanged below filters out the
    // repeat, so localizing again does not start a Switch.
    subscriptions_.Add(l10n::TermStore::LocalizeAgain().Subscribe([chosen] { chosen.SetValueAndForceNotify(chosen.Value()); }));
    subscriptions_.Add(chosen.DistinctUntilChanged().Skip(1).Subscribe(
        [this](const AppLanguage& language) { Switch(language.Code); }));

    const AppLanguage current = chosen.Value();
    if (current == AppLanguage::Empty()) {
        AppLanguage found;
        if (!languages_->TryGetLanguageByCode(l10n::TermStore::CurrentLanguageCode(), found))
            found = languages_->GetDefaultLanguage();
        // Set after subscribing, so a first choice counts as a change and goes through Switch. If
        // the store's code is "de" and it is offered, Switch runs with "de"; if not offered, the
        // default language is used.
        chosen.SetValue(found);
    } else {
        // The store does not remember the language across runs: the stored choice is applied
        // at once, with nothing to refresh yet.
        l10n::TermStore::SetCurrentLanguageCode(current.Code);
    }
}

void AppLanguagesController::Switch(const std::string& code) {
    curtain_->Show();
    auto steps = std::make_shared<CompositeDisposable>();
    // Replaces the steps of a switch still pending, so the latest choice wins.
    pendingSwitch_->Set(steps);
    // The subscription is stored inside steps; a strong capture would make the two keep each other
    // alive.
    std::weak_ptr<CompositeDisposable> weakSteps = steps;
    // Waiting a frame lets the curtain appear before the language changes.
    steps->Add(rx::NextFrame().Subscribe([this, code, weakSteps](const rx::Unit&) {
        auto steps = weakSteps.lock();
        if (!steps) return;
        l10n::TermStore::SetCurrentLanguageCode(code);
        engine::Resources::UnloadUnusedAssets();
        engine::Resources::UnloadUnusedAssets();
        commands_->RefreshFeeds->Execute();
        // Shared by the timer and the refresh subscription: whichever comes first hides the
        // curtain, and the other then does nothing.
        auto done = std::make_shared<bool>(false);
        auto finish = [this, done] {
            if (*done) return;
            *done = true;
            curtain_->Hide();
        };
        // Upper limit on the wait, so a slow refresh cannot hold the curtain up.
        steps->Add(rx::Timer(kRefreshWaitSeconds).Subscribe([finish](int64_t) { finish(); }));
        // Subscribed after Execute, since an idle state seen before the refresh began would hide
        // the curtain too early.
        steps->Add(commands_->RefreshFeeds->IsExecuting().Subscribe([finish](const bool& executing) {
            if (!executing) finish();
        }));
    }));
}

// Matches these four spellings exactly, case included; any other name yields no value.
std::optional<std::string> AppLanguagesController::GetParameterValue(std::string_view param) const {
    if (param == "applanguage" || param == "app-language" || param == "currentlanguage" || param == "current_language")
        return prefs_->ChosenLanguage.Value().Name;
    return std::nullopt;
}

void AppLanguagesController::Dispose() {
    // registered_ makes this run once at most, and not at all if Initialize was never called.
    if (registered_) l10n::LocalizationParamsProviders::Remove(this);
    registered_ = false;
    pendingSwitch_->Dispose();
    subscriptions_.Dispose();
}

}  // namespace korvan::app
