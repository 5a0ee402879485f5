#pragma once
// The texts of the size labels shown while a spot is scaled. The core binds LocalizationProvider;
// the app replaces it with one that puts a localised prefix in front.

#include <string>

namespace korvan {

class HoloPresenterSpotResponse;
class OBJModelSpotResponse;
class Text3DSpotResponse;

class ILocalizationProvider {
public:
    virtual ~ILocalizationProvider() = default;

    // A height in metres (glTF and AI avatar spots pass HeightInMeters).
    virtual std::string GetGltfScaleString(float heightInMeters) const = 0;
    virtual std::string GetObjScaleString(const OBJModelSpotResponse& spot) const = 0;
    virtual std::string GetHoloPresentorScaleString(const HoloPresenterSpotResponse& spot) const = 0;
    virtual std::string GetScaleString(const Text3DSpotResponse& spot) const = 0;
};

}  // namespace korvan
