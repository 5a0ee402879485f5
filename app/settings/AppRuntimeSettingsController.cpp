/*
 * Feeds the backend's settings into objects that the rest of the app already holds. Initialize
 * first applies the copy stored on the device, then subscribes to feed refreshes; each fetched
 * answer goes through Apply into the live sections and then through Store to the preferences. The
 * sections of settings_ are shared pointers to those live objects, so Store writes the values in
 * force and not the raw answer. Initialize must run before Dispose has anything to end.
 */
#include "app/settings/AppRuntimeSettingsController.h"

#include "platform/crypto/Base64.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/rx/Combining.h"
#include "platform/rx/Creation.h"
#include "platform/rx/ErrorOperators.h"
#include "platform/rx/FrameOperators.h"

namespace korvan::app {

AppRuntimeSettingsController::AppRuntimeSettingsController(
    std::shared_ptr<korvan::AppCommands> commands, std::shared_ptr<IAppBackendService> backend,
    std::shared_ptr<IJsonSerializer> serializer, std::shared_ptr<IDownloadsCheckSumCalculator> checkSumCalculator,
    std::shared_ptr<AppUsageStatsSettings> usageStats, std::shared_ptr<AppUserEngagementSettings> userEngagement,
    std::shared_ptr<AppDownloadsSettings> downloads, std::shared_ptr<UserStorySettings> userStories,
    std::shared_ptr<UserProfileSettings> userProfile)
    : commands_(std::move(commands)),
      backend_(std::move(backend)),
      serializer_(std::move(serializer)),
      checkSumCalculator_(std::move(checkSumCalculator)) {
    settings_.AppUsageStats = std::move(usageStats);
    settings_.UserEngagement = std::move(userEngagement);
    settings_.Downloads = std::move(downloads);
    settings_.UserStories = std::move(userStories);
    settings_.UserProfile = std::move(userProfile);
}

void AppRuntimeSettingsController::Initialize() {
    settings_.Downloads->CheckSumCalculator = checkSumCalculator_;
    // Runs before the subscription, so a fetched answer overwrites the stored values and not the
    // other way round.
    LoadStoredCopy();
    auto backend = backend_;
    refreshes_ = commands_->ObserveRefreshFeeds()
                     .SampleFrame(1)
                     .Select([backend](const rx::Unit&) {
                         // The failure is caught on the inner request. Caught after Switch
                         // instead, it would end the whole subscription and later refreshes would
                         // fetch nothing.
                         return backend->GetAppSettings().Catch([](std::exception_ptr error) {
                             // The values in force stay; the next refresh asks again.
                             Log::Warning("The app's runtime settings could not be fetched: {}", Log::Describe(error));
                             // Completes without a value, so neither Apply nor Store runs for a
                             // failed fetch.
                             return rx::Empty<AppRuntimeSettingsResponse>();
                         });
                     })
                     .Switch()
                     .Subscribe([this](const AppRuntimeSettingsResponse& answer) {
                         // Copies only the section pointers: the checksum set below lands in the
                         // answer's own downloads section, before Apply passes that section on.
                         auto fetched = answer;
                         if (fetched.Downloads && checkSumCalculator_)
                             fetched.Downloads->CheckSum = checkSumCalculator_->CalculateCheckSum(*fetched.Downloads);
                         Apply(fetched);
                         Store();
                     });
}

void AppRuntimeSettingsController::Dispose() {
    // Moving the pointer out first leaves refreshes_ empty, so a second call does nothing.
    if (auto refreshes = std::move(refreshes_)) refreshes->Dispose();
}

void AppRuntimeSettingsController::Apply(const AppRuntimeSettingsResponse& answer) {
    // Copies into the existing objects and keeps the pointers, because other holders would go on
    // reading the old object if a section were replaced. A section absent from the answer arrives
    // as null.
    settings_.AppUsageStats->CopyFrom(answer.AppUsageStats.get());
    settings_.UserEngagement->CopyFrom(answer.UserEngagement.get());
    settings_.Downloads->CopyFrom(answer.Downloads.get());
    settings_.UserStories->CopyFrom(answer.UserStories.get());
    settings_.UserProfile->CopyFrom(answer.UserProfile.get());
}

void AppRuntimeSettingsController::LoadStoredCopy() {
    if (!engine::PlayerPrefs::HasKey(kPreferenceKey)) return;
    AppRuntimeSettingsResponse stored;
    // Covers both the Base64 and the JSON step. Apply comes after it, so an unreadable copy leaves
    // the live settings untouched.
    try {
        const auto bytes = crypto::Base64Decode(engine::PlayerPrefs::GetString(kPreferenceKey));
        stored = serializer_->Deserialize<AppRuntimeSettingsResponse>(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (...) {
        Log::Warning("The stored runtime settings are unreadable and are ignored: {}", Log::Describe(std::current_exception()));
        return;
    }
    Apply(stored);
}

void AppRuntimeSettingsController::Store() {
    // The stored downloads section carries the checksum of the values in force, so that the next
    // start takes it.
    if (checkSumCalculator_) settings_.Downloads->CheckSum = checkSumCalculator_->CalculateCheckSum(*settings_.Downloads);
    engine::PlayerPrefs::SetString(kPreferenceKey, crypto::Base64Encode(serializer_->Serialize(settings_)));
    engine::PlayerPrefs::Save();
}

}  // namespace korvan::app
