#include "backend/records/AppDownloadsSettings.h"

#include "platform/json/JsonFields.h"

namespace korvan {

AppDownloadsSettings::AppDownloadsSettings(const AppDownloadsSettings& other) { CopyValues(other); }

AppDownloadsSettings& AppDownloadsSettings::operator=(const AppDownloadsSettings& other) {
    if (this != &other) CopyValues(other);
    return *this;
}

void AppDownloadsSettings::CopyValues(const AppDownloadsSettings& other) {
    AdviseWifiSpaceSizeInMb = other.AdviseWifiSpaceSizeInMb;
    RefreshAutomaticallyIntervalInMin = other.RefreshAutomaticallyIntervalInMin;
    RefreshAppResumeThresholdInMin = other.RefreshAppResumeThresholdInMin;
    RefreshFailedRetryDelayInSec = other.RefreshFailedRetryDelayInSec;
    RefreshNoInternetRetryDelayInSec = other.RefreshNoInternetRetryDelayInSec;
    RefreshDownloadsPageVisitIntervalInSec = other.RefreshDownloadsPageVisitIntervalInSec;
    DiskFullAlertIntervalInSec = other.DiskFullAlertIntervalInSec;
    CheckSum = other.CheckSum;
}

void AppDownloadsSettings::CopyFrom(const AppDownloadsSettings* settings) {
    if (!settings) return;
    const auto& calculator = CheckSumCalculator ? CheckSumCalculator : settings->CheckSumCalculator;
    if (calculator && calculator->CalculateCheckSum(*settings) != settings->CheckSum.value_or("")) return;
    Update(AdviseWifiSpaceSizeInMb, settings->AdviseWifiSpaceSizeInMb);
    Update(RefreshAutomaticallyIntervalInMin, settings->RefreshAutomaticallyIntervalInMin);
    Update(RefreshAppResumeThresholdInMin, settings->RefreshAppResumeThresholdInMin);
    Update(RefreshFailedRetryDelayInSec, settings->RefreshFailedRetryDelayInSec);
    Update(RefreshNoInternetRetryDelayInSec, settings->RefreshNoInternetRetryDelayInSec);
    Update(RefreshDownloadsPageVisitIntervalInSec, settings->RefreshDownloadsPageVisitIntervalInSec);
    Update(DiskFullAlertIntervalInSec, settings->DiskFullAlertIntervalInSec);
    onUpdated_.OnNext(rx::Unit{});
}

void AppDownloadsSettings::Describe(JsonFields<AppDownloadsSettings>& fields) {
    fields("adviseWifiSizeMb", &AppDownloadsSettings::AdviseWifiSpaceSizeInMb);
    fields("refreshAutoIntervalMin", &AppDownloadsSettings::RefreshAutomaticallyIntervalInMin);
    fields("refreshAppResumeIntervalMin", &AppDownloadsSettings::RefreshAppResumeThresholdInMin);
    fields("refreshErrorDelaySec", &AppDownloadsSettings::RefreshFailedRetryDelayInSec);
    fields("refreshNoInternetDelaySec", &AppDownloadsSettings::RefreshNoInternetRetryDelayInSec);
    fields("refreshSectionVisitIntervalSec", &AppDownloadsSettings::RefreshDownloadsPageVisitIntervalInSec);
    fields("diskFullAlertIntervalSec", &AppDownloadsSettings::DiskFullAlertIntervalInSec);
    fields("checkSum", &AppDownloadsSettings::CheckSum);
}

}  // namespace korvan
