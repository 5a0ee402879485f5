#pragma once
// Thresholds of the engagement prompts (rate the app, create an account, try the creation tool).
// The app's own values come from its settings; the backend's runtime settings may raise them.

#include <cstdint>

#include "platform/json/JsonRecord.h"

namespace korvan {

class AppUserEngagementSettings {
public:
    std::int32_t TimeBeforeSpaceIsViewedSec = 0;
    std::int32_t RateAppScoreThreshold = 0;        // usage score
    std::int32_t CreateAccountScoreThreshold = 0;  // usage score
    std::int32_t UseStudioScoreThreshold = 0;      // usage score
    std::int32_t AppDislikeThresholdIncrease = 0;  // added to the rate-app threshold per dislike
    std::int32_t AppDislikeDelayDays = 0;
    std::int32_t AppLikePostponeReviewThresholdIncrease = 0;  // added per postponed review
    std::int32_t AppLikePostponeReviewDelayDays = 0;

    // Takes every value of `settings` above 0; keeps the others. None changes nothing.
    void CopyFrom(const AppUserEngagementSettings* settings);

    static void Describe(JsonFields<AppUserEngagementSettings>& fields);

protected:
    static void Update(std::int32_t& member, std::int32_t value) {
        if (value > 0) member = value;
    }
};

}  // namespace korvan
