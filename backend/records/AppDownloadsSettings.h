#pragma once
// Timings of offline downloads: refreshes of downloaded spaces, retry delays, Wi-Fi advice and
// disk-full alerts. The app's own values come from its settings; the backend's runtime settings
// may raise them, and OnUpdated tells the downloads when that happened. Main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "backend/records/IDownloadsCheckSumCalculator.h"
#include "platform/json/JsonRecord.h"
#include "platform/rx/Subject.h"
#include "platform/rx/Unit.h"

namespace korvan {

class AppDownloadsSettings {
public:
    std::int32_t AdviseWifiSpaceSizeInMb = 0;
    std::int32_t RefreshAutomaticallyIntervalInMin = 0;
    std::int32_t RefreshAppResumeThresholdInMin = 0;
    std::int32_t RefreshFailedRetryDelayInSec = 0;
    std::int32_t RefreshNoInternetRetryDelayInSec = 0;
    std::int32_t RefreshDownloadsPageVisitIntervalInSec = 0;
    std::int32_t DiskFullAlertIntervalInSec = 60;
    // The checksum of the values above, set when a section is stored on the device.
    std::optional<std::string> CheckSum;
    // Checks the sections given to CopyFrom; not a value (copies keep their own). May be none.
    std::shared_ptr<IDownloadsCheckSumCalculator> CheckSumCalculator;

    AppDownloadsSettings() = default;
    // Copies are of the values: every object keeps its own OnUpdated.
    AppDownloadsSettings(const AppDownloadsSettings& other);
    AppDownloadsSettings& operator=(const AppDownloadsSettings& other);

    // One value each time CopyFrom has applied a backend answer.
    rx::Observable<rx::Unit> OnUpdated() const { return onUpdated_.AsObservable(); }

    // Takes every value of `settings` above 0 and keeps the others, then notifies OnUpdated.
    // None changes nothing, and so does a section whose CheckSum is not the one the calculator
    // (this object's, else the section's) computes for it; with neither, the section is taken
    // unchecked.
    void CopyFrom(const AppDownloadsSettings* settings);

    static void Describe(JsonFields<AppDownloadsSettings>& fields);

protected:
    static void Update(std::int32_t& member, std::int32_t value) {
        if (value > 0) member = value;
    }

private:
    void CopyValues(const AppDownloadsSettings& other);

    rx::Subject<rx::Unit> onUpdated_;
};

}  // namespace korvan
