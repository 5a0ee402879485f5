#pragma once
// The plain size labels: centimetres as a whole number ("35cm"), 3D text with at most one decimal
// ("12.5cm", "12cm"). Halves round away from zero. Stateless; any thread.

#include "core/data/ILocalizationProvider.h"

namespace korvan {

class LocalizationProvider final : public ILocalizationProvider {
public:
    std::string GetGltfScaleString(float heightInMeters) const override;
    std::string GetObjScaleString(const OBJModelSpotResponse& spot) const override;
    std::string GetHoloPresentorScaleString(const HoloPresenterSpotResponse& spot) const override;
    std::string GetScaleString(const Text3DSpotResponse& spot) const override;
};

}  // namespace korvan
