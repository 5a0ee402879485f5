#include "core/data/LocalizationProvider.h"

#include <cmath>

#include <fmt/format.h>

#include "core/data/HoloPresenterSpotResponse.h"
#include "core/data/OBJModelSpotResponse.h"
#include "core/data/Text3DSpotResponse.h"

namespace korvan {
namespace {

// The value with `decimals` (0 or 1) decimals at most, no trailing zero. A float widened to double
// times 10 is exact, so a half rounds away from zero as written, never by a binary accident.
std::string Centimetres(float value, int decimals) {
    const double scale = decimals == 0 ? 1.0 : 10.0;
    const double rounded = std::round(static_cast<double>(value) * scale);
    if (rounded == 0) return "0cm";
    const auto whole = static_cast<long long>(std::trunc(rounded / scale));
    const auto tenth = static_cast<long long>(std::fabs(std::fmod(rounded, scale)));
    const std::string sign = rounded < 0 && whole == 0 ? "-" : "";
    return tenth == 0 ? fmt::format("{}{}cm", sign, whole) : fmt::format("{}{}.{}cm", sign, whole, tenth);
}

}  // namespace

std::string LocalizationProvider::GetGltfScaleString(float heightInMeters) const {
    return Centimetres(heightInMeters * 100, 0);
}

std::string LocalizationProvider::GetObjScaleString(const OBJModelSpotResponse& spot) const {
    return Centimetres(spot.Size().y * 100, 0);
}

std::string LocalizationProvider::GetHoloPresentorScaleString(const HoloPresenterSpotResponse& spot) const {
    return Centimetres(spot.Height, 0);
}

std::string LocalizationProvider::GetScaleString(const Text3DSpotResponse& spot) const {
    return Centimetres(spot.HeightInCm(), 1);
}

}  // namespace korvan
