#pragma once
// The choices a user makes for this device, kept in the device preference store: the app
// language, whether recorded videos include the microphone, and whether photos and videos are
// saved to the gallery. One app-wide object, bound as its interfaces, itself and the backend's
// device preferences. Every value is written and saved at once.
//
// The two media choices have no value until the user was asked; they change only through their
// update commands, which make sure the matching permission is granted first, and a permission
// withdrawn in the device settings turns a true into false at start and on each return from the
// background. Main thread only; a command's value is handled in the frame after its execution.

#include <memory>
#include <optional>

#include "backend/seams/AppDevicePrefs.h"
#include "platform/di/Inject.h"
#include "platform/native/DevicePermissions.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/ReactiveCommand.h"
#include "platform/rx/ReactiveProperty.h"

namespace korvan::app {

class AppLanguages;

class AppDevicePrefs final : public korvan::AppDevicePrefs, public IDisposable {
public:
    static constexpr const char* kLanguageKey = "settings.language";
    static constexpr const char* kIncludeMicKey = "settings.media.video.includemic";
    static constexpr const char* kSaveToDiskKey = "settings.media.savetodisk";
    static constexpr const char* kObsoleteLoginWithWebViewKey = "settings.account.loginwithwebview";

    using Inject = di::Inject<AppLanguages>;
    explicit AppDevicePrefs(std::shared_ptr<AppLanguages> languages);
    ~AppDevicePrefs() override;

    // ChosenLanguage (inherited): the language whose code is stored, or AppLanguage::Empty().
    // No value: the user was never asked.
    const rx::ReactiveProperty<std::optional<bool>>& IncludeMicForVideos() const { return includeMic_; }
    const rx::ReactiveProperty<std::optional<bool>>& SaveMediaToDisk() const { return saveToDisk_; }
    // Executed with the state the user asks for (the toggle's state).
    const rx::ReactiveCommand<bool>& UpdateIncludeMicForVideos() const { return updateIncludeMic_; }
    const rx::ReactiveCommand<bool>& UpdateSaveMediaToDisk() const { return updateSaveToDisk_; }

    void Dispose() override;

private:
    struct Choice;
    void SetUpChoice(const Choice& choice);
    void Update(const Choice& choice, bool newState);

    rx::ReactiveProperty<std::optional<bool>> includeMic_;
    rx::ReactiveProperty<std::optional<bool>> saveToDisk_;
    rx::ReactiveCommand<bool> updateIncludeMic_;
    rx::ReactiveCommand<bool> updateSaveToDisk_;
    CompositeDisposable subscriptions_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // alert callbacks check it
    bool disposed_ = false;
};

}  // namespace korvan::app
