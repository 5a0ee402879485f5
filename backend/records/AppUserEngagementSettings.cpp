#include "backend/records/AppUserEngagementSettings.h"

#include "platform/json/JsonFields.h"

namespace korvan {

void AppUserEngagementSettings::CopyFrom(const AppUserEngagementSettings* settings) {
    if (!settings) return;
    Update(TimeBeforeSpaceIsViewedSec, settings->TimeBeforeSpaceIsViewedSec);
    Update(RateAppScoreThreshold, settings->RateAppScoreThreshold);
    Update(CreateAccountScoreThreshold, settings->CreateAccountScoreThreshold);
    Update(UseStudioScoreThreshold, settings->UseStudioScoreThreshold);
    Update(AppDislikeThresholdIncrease, settings->AppDislikeThresholdIncrease);
    Update(AppDislikeDelayDays, settings->AppDislikeDelayDays);
    Update(AppLikePostponeReviewThresholdIncrease, settings->AppLikePostponeReviewThresholdIncrease);
    Update(AppLikePostponeReviewDelayDays, settings->AppLikePostponeReviewDelayDays);
}

void AppUserEngagementSettings::Describe(JsonFields<AppUserEngagementSettings>& fields) {
    fields("spaceViewTime", &AppUserEngagementSettings::TimeBeforeSpaceIsViewedSec);
    fields("rateAppThreshold", &AppUserEngagementSettings::RateAppScoreThreshold);
    fields("accountThreshold", &AppUserEngagementSettings::CreateAccountScoreThreshold);
    fields("studioThreshold", &AppUserEngagementSettings::UseStudioScoreThreshold);
    fields("dislikeThresholdIncr", &AppUserEngagementSettings::AppDislikeThresholdIncrease);
    fields("dislikeDelay", &AppUserEngagementSettings::AppDislikeDelayDays);
    fields("postponeReviewThresholdIncr", &AppUserEngagementSettings::AppLikePostponeReviewThresholdIncrease);
    fields("postponeReviewDelay", &AppUserEngagementSettings::AppLikePostponeReviewDelayDays);
}

}  // namespace korvan
