#pragma once
// Weights of the user's usage score: one per counted event, or per minute spent. The app's own
// values come from its settings; the backend's runtime settings may raise them (CopyFrom).

#include <cstdint>

#include "platform/json/JsonRecord.h"

namespace korvan {

class AppUsageStatsSettings {
public:
    std::int32_t AppOpenIntervalInSeconds = 0;  // minimum time between two counted app openings
    std::int32_t TimeInSpacePerMinScore = 0;
    std::int32_t TimeInMenuPerMinScore = 0;
    std::int32_t SpaceWatchedScore = 0;
    std::int32_t SpacePageVisitScore = 0;
    std::int32_t AppOpenScore = 0;
    std::int32_t BookmarkSpaceScore = 0;
    std::int32_t LikeSpaceScore = 0;
    std::int32_t LikeUserStoryScore = 0;
    std::int32_t SpaceHistoryClickScore = 0;
    std::int32_t LoginScore = 0;
    std::int32_t HorizontalFeedScrollScore = 0;
    std::int32_t QRScanPageVisitScore = 0;
    std::int32_t FreeSearchScore = 0;
    std::int32_t OpenCategoryScore = 0;

    // Takes every value of `settings` above 0; keeps the others. None changes nothing.
    void CopyFrom(const AppUsageStatsSettings* settings);

    static void Describe(JsonFields<AppUsageStatsSettings>& fields);

protected:
    static void Update(std::int32_t& member, std::int32_t value) {
        if (value > 0) member = value;
    }
};

}  // namespace korvan
