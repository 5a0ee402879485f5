#pragma once
// Keeps the app's tuning values (usage-statistics scores, engagement-prompt thresholds, offline-
// download timings, story and profile limits) as the backend last set them: fetched at every feed
// refresh, copied into the live settings objects the rest of the app reads, and kept on the device
// (preference "app.settings") so that the next start begins with them. One for the whole app;
// main thread only.

#include <memory>

#include "backend/records/AppRuntimeSettingsResponse.h"
#include "backend/records/IDownloadsCheckSumCalculator.h"
#include "backend/seams/AppCommands.h"
#include "backend/service/IAppBackendService.h"
#include "core/json/IJsonSerializer.h"
#include "platform/di/Inject.h"
#include "platform/di/Lifecycle.h"

namespace korvan::app {

class AppRuntimeSettingsController final : public di::IInitializable, public IDisposable {
public:
    static constexpr const char* kPreferenceKey = "app.settings";

    using Inject = di::Inject<korvan::AppCommands, IAppBackendService, IJsonSerializer,
                              di::Optional<IDownloadsCheckSumCalculator>, AppUsageStatsSettings,
                              AppUserEngagementSettings, AppDownloadsSettings, UserStorySettings, UserProfileSettings>;
    AppRuntimeSettingsController(std::shared_ptr<korvan::AppCommands> commands, std::shared_ptr<IAppBackendService> backend,
                                 std::shared_ptr<IJsonSerializer> serializer,
                                 std::shared_ptr<IDownloadsCheckSumCalculator> checkSumCalculator,
                                 std::shared_ptr<AppUsageStatsSettings> usageStats,
                                 std::shared_ptr<AppUserEngagementSettings> userEngagement,
                                 std::shared_ptr<AppDownloadsSettings> downloads,
                                 std::shared_ptr<UserStorySettings> userStories,
                                 std::shared_ptr<UserProfileSettings> userProfile);

    // Applies the stored copy, then follows the feed refreshes (several in one frame fetch once; a
    // newer fetch replaces one still running). A failed fetch is logged and the next refresh
    // fetches again.
    void Initialize() override;
    void Dispose() override;

private:
    void Apply(const AppRuntimeSettingsResponse& answer);
    void LoadStoredCopy();
    void Store();

    std::shared_ptr<korvan::AppCommands> commands_;
    std::shared_ptr<IAppBackendService> backend_;
    std::shared_ptr<IJsonSerializer> serializer_;
    std::shared_ptr<IDownloadsCheckSumCalculator> checkSumCalculator_;
    AppRuntimeSettingsResponse settings_;  // its sections are the live objects
    DisposablePtr refreshes_;
};

}  // namespace korvan::app
