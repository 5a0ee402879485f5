/*
 * Loads the stored choices into reactive properties, writes each change back, and keeps the two
 * media choices in line with the device's permissions. A toggle executes an update command; one
 * frame later Update compares the request with the current value, consults the permission and sets
 * the property, whose subscription saves it. Both media choices run through the same code, told
 * apart by a Choice record. Answers from the system or an alert may arrive late, so they check a
 * shared lifetime token before touching a property.
 */
#include "app/device/AppDevicePrefs.h"

#include "app/device/DevicePermissionsManager.h"
#include "app/l10n/AppLanguages.h"
#include "app/l10n/LocalizationUtils.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/native/Native.h"
#include "platform/rx/FrameOperators.h"

namespace korvan::app {

// One media choice: its property, key, permission and the alert shown when it is refused.
struct AppDevicePrefs::Choice {
    // The callbacks below change copies of this property, so the code relies on a copy sharing its
    // value and subscribers with the member.
    rx::ReactiveProperty<std::optional<bool>> property;
    // Subscriptions keep this bare pointer after the constructor has returned, so it must point to
    // a constant or literal.
    const char* key;
    // Static functions rather than an implementation object, so each call reaches whichever
    // implementation is bound at that moment.
    DevicePermissionStatus (*status)();
    void (*request)(PermissionCallback);
    // This and the three fields below are localization terms, translated when the alert is built.
    const char* title;
    const char* message;
    const char* cancel;
    const char* settings;
};

namespace {

void SaveStore() {
    try {
        engine::PlayerPrefs::Save();
    } catch (const std::exception& error) {
        Log::Error("Could not save the device preferences: {}", error.what());
    }
}

std::optional<bool> ReadChoice(const char* key) {
    // A missing key reads as 0 and so gives no value, which keeps "never asked" apart from a
    // stored refusal.
    switch (engine::PlayerPrefs::GetInt(key, 0)) {
        case 1: return false;
        case 2: return true;
        default: return std::nullopt;  // 0, or a value no version wrote: rewritten as 0
    }
}

// The inverse of ReadChoice: true is 2, false is 1, no value is 0. Change both together, or stored
// choices will be misread.
int Stored(const std::optional<bool>& value) { return value ? (*value ? 2 : 1) : 0; }

}  // namespace

AppDevicePrefs::AppDevicePrefs(std::shared_ptr<AppLanguages> languages) {
    AppLanguage language;
    languages->TryGetLanguageByCode(engine::PlayerPrefs::GetString(kLanguageKey), language);
    ChosenLanguage.SetValue(language);
    subscriptions_.Add(ChosenLanguage.Subscribe([](const AppLanguage& chosen) {
        engine::PlayerPrefs::SetString(kLanguageKey, chosen.Code);
        SaveStore();
    }));

    // Read before SetUpChoice attaches the writer, so the empty initial value cannot replace the
    // stored one.
    includeMic_.SetValue(ReadChoice(kIncludeMicKey));
    saveToDisk_.SetValue(ReadChoice(kSaveToDiskKey));
    const Choice mic{includeMic_,
                     kIncludeMicKey,
                     &DevicePermissionsManager::GetMicrophoneStatus,
                     &DevicePermissionsManager::RequestMicrophoneAccess,
                     "Video-Microphone-Permission-Missing-Title",
                     "Video-Microphone-Permission-Missing-Body",
                     "Video-Microphone-Permission-Missing-Cancel-Button",
                     "Video-Microphone-Permission-Missing-Settings-Button"};
    const Choice gallery{saveToDisk_,
                         kSaveToDiskKey,
                         &DevicePermissionsManager::GetPhotosStatus,
                         &DevicePermissionsManager::RequestPhotosAccess,
                         "Media-Gallery-Permission-Missing-Title",
                         "Media-Gallery-Permission-Missing-Body",
                         "Media-Gallery-Permission-Missing-Cancel-Button",
                         "Media-Gallery-Permission-Missing-Settings-Button"};
    SetUpChoice(mic);
    SetUpChoice(gallery);

    subscriptions_.Add(
        updateIncludeMic_.DelayFrame(1).Subscribe([this, mic](const bool& newState) { Update(mic, newState); }));
    subscriptions_.Add(
        updateSaveToDisk_.DelayFrame(1).Subscribe([this, gallery](const bool& newState) { Update(gallery, newState); }));

    if (engine::PlayerPrefs::HasKey(kObsoleteLoginWithWebViewKey)) {
        engine::PlayerPrefs::DeleteKey(kObsoleteLoginWithWebViewKey);
        SaveStore();
    }
}

AppDevicePrefs::~AppDevicePrefs() { Dispose(); }

void AppDevicePrefs::SetUpChoice(const Choice& choice) {
    const char* key = choice.key;
    subscriptions_.Add(choice.property.Subscribe([key](const std::optional<bool>& value) {
        engine::PlayerPrefs::SetInt(key, Stored(value));
        SaveStore();
    }));
    // A permission withdrawn in the device settings turns a true into false; no value stays.
    auto check = [property = choice.property, status = choice.status]() mutable {
        // No permission query is made for false or for no value. A stored 2 with the permission
        // withdrawn becomes true && false, so 1 is saved; granting the permission again does not
        // bring the true back.
        if (const auto value = property.Value()) property.SetValue(*value && status() == DevicePermissionStatus::Authorized);
    };
    // Runs after the writer is subscribed, so a correction made here is also saved.
    check();
    subscriptions_.Add(engine::Application::PauseChanged().Subscribe([check](bool paused) mutable {
        if (!paused) check();
    }));
}

void AppDevicePrefs::Update(const Choice& choice, bool newState) {
    auto property = choice.property;
    const auto current = property.Value();
    // No value differs from both states, so a first "off" still gets past this line and is
    // recorded.
    if (current && *current == newState) return;
    // Off needs no permission, also when the user was never asked before.
    if (!newState) {
        property.SetValueAndForceNotify(false);
        return;
    }
    switch (choice.status()) {
        case DevicePermissionStatus::Authorized: property.SetValueAndForceNotify(true); return;
        case DevicePermissionStatus::NotDetermined:
            // The answer may come after Dispose; the expired token then drops it. Any answer but
            // Authorized stores false.
            choice.request([property, alive = std::weak_ptr<bool>(alive_)](DevicePermissionStatus answer) mutable {
                if (alive.expired()) return;
                property.SetValueAndForceNotify(answer == DevicePermissionStatus::Authorized);
            });
            return;
        case DevicePermissionStatus::Denied: {
            native::Alert alert;
            alert.Title = LocalizationUtils::LocalizeTermForAlert(choice.title);
            alert.Message = LocalizationUtils::LocalizeTermForAlert(choice.message);
            // Neutral first, then positive, as iOS wants them; the same order everywhere.
            alert.AddButton(native::AlertButtonRole::Neutral, LocalizationUtils::LocalizeTermForAlert(choice.cancel));
            alert.AddButton(native::AlertButtonRole::Positive, LocalizationUtils::LocalizeTermForAlert(choice.settings),
                            [] { DevicePermissionsManager::OpenSettings(); });
            // The value may already be false here. The forced notification still tells
            // subscribers, so a toggle the user has just switched on can return to off.
            alert.OnDismissed([property, alive = std::weak_ptr<bool>(alive_)]() mutable {
                if (!alive.expired()) property.SetValueAndForceNotify(false);
            });
            native::Native::Alerts().Show(std::move(alert));
            return;
        }
    }
}

void AppDevicePrefs::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    // Dropped first, so that late permission and alert callbacks find the token expired before the
    // properties are disposed.
    alive_.reset();
    includeMic_.Dispose();
    saveToDisk_.Dispose();
    subscriptions_.Dispose();
    ChosenLanguage.Dispose();
    updateIncludeMic_.Dispose();
    updateSaveToDisk_.Dispose();
}

}  // namespace korvan::app
