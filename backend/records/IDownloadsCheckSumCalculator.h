#pragma once
// The checksum that guards a downloads settings section kept on the device: the offline downloads
// compute it from the section's timing values, so that a stored copy edited by hand is not taken.

#include <string>

namespace korvan {

class AppDownloadsSettings;

class IDownloadsCheckSumCalculator {
public:
    virtual ~IDownloadsCheckSumCalculator() = default;
    virtual std::string CalculateCheckSum(const AppDownloadsSettings& settings) const = 0;
};

}  // namespace korvan
