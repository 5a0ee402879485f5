#include "backend/records/AppUsageStatsSettings.h"

#include "platform/json/JsonFields.h"

namespace korvan {

void AppUsageStatsSettings::CopyFrom(const AppUsageStatsSettings* settings) {
    if (!settings) return;
    Update(AppOpenIntervalInSeconds, settings->AppOpenIntervalInSeconds);
    Update(TimeInSpacePerMinScore, settings->TimeInSpacePerMinScore);
    Update(TimeInMenuPerMinScore, settings->TimeInMenuPerMinScore);
    Update(SpaceWatchedScore, settings->SpaceWatchedScore);
    Update(SpacePageVisitScore, settings->SpacePageVisitScore);
    Update(AppOpenScore, settings->AppOpenScore);
    Update(BookmarkSpaceScore, settings->BookmarkSpaceScore);
    Update(LikeSpaceScore, settings->LikeSpaceScore);
    Update(LikeUserStoryScore, settings->LikeUserStoryScore);
    Update(SpaceHistoryClickScore, settings->SpaceHistoryClickScore);
    Update(LoginScore, settings->LoginScore);
    Update(HorizontalFeedScrollScore, settings->HorizontalFeedScrollScore);
    Update(QRScanPageVisitScore, settings->QRScanPageVisitScore);
    Update(FreeSearchScore, settings->FreeSearchScore);
    Update(OpenCategoryScore, settings->OpenCategoryScore);
}

void AppUsageStatsSettings::Describe(JsonFields<AppUsageStatsSettings>& fields) {
    fields("appOpenIntervalSec", &AppUsageStatsSettings::AppOpenIntervalInSeconds);
    fields("spaceTimeScore", &AppUsageStatsSettings::TimeInSpacePerMinScore);
    fields("menuTimeScore", &AppUsageStatsSettings::TimeInMenuPerMinScore);
    fields("spaceWatchScore", &AppUsageStatsSettings::SpaceWatchedScore);
    fields("pageDetailScore", &AppUsageStatsSettings::SpacePageVisitScore);
    fields("appOpenScore", &AppUsageStatsSettings::AppOpenScore);
    fields("bookmarkScore", &AppUsageStatsSettings::BookmarkSpaceScore);
    fields("likeScore", &AppUsageStatsSettings::LikeSpaceScore);
    fields("likeUserStoryScore", &AppUsageStatsSettings::LikeUserStoryScore);
    fields("watchHistoryScore", &AppUsageStatsSettings::SpaceHistoryClickScore);
    fields("loginScore", &AppUsageStatsSettings::LoginScore);
    fields("horiFeedScrollScore", &AppUsageStatsSettings::HorizontalFeedScrollScore);
    fields("qrPageScore", &AppUsageStatsSettings::QRScanPageVisitScore);
    fields("freeSearchScore", &AppUsageStatsSettings::FreeSearchScore);
    fields("categoryScore", &AppUsageStatsSettings::OpenCategoryScore);
}

}  // namespace korvan
