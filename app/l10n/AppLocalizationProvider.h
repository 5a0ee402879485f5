#pragma once
// The app's size labels for spots being scaled: a localised prefix in front of the height, in
// the current culture's number format, trimmed of surrounding blanks. Bound in place of the
// core's plain provider. Main thread only (it translates).

#include "core/data/ILocalizationProvider.h"

namespace korvan::app {

class AppLocalizationProvider final : public ILocalizationProvider {
public:
    // "<prefix> 35cm"
    std::string GetGltfScaleString(float heightInMeters) const override;
    std::string GetObjScaleString(const OBJModelSpotResponse& spot) const override;
    // "<prefix> 99cm" below 100 cm, "<prefix> 1.00m" from there on.
    std::string GetHoloPresentorScaleString(const HoloPresenterSpotResponse& spot) const override;
    // "<prefix> 12.5cm": at most one decimal.
    std::string GetScaleString(const Text3DSpotResponse& spot) const override;
};

}  // namespace korvan::app
