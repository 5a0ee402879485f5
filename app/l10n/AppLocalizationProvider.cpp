#include "app/l10n/AppLocalizationProvider.h"

#include <cmath>

#include <fmt/format.h>

#include "app/l10n/LocalizationUtils.h"
#include "core/data/HoloPresenterSpotResponse.h"
#include "core/data/OBJModelSpotResponse.h"
#include "core/data/Text3DSpotResponse.h"
#include "platform/l10n/TermStore.h"

namespace korvan::app {
namespace {

// `value` rounded half away from zero to `decimals` places; with `trimZeros` the decimals that
// are zero are left out ("0.#"), else always written ("0.00"). The culture's separator.
std::string Number(double value, int decimals, bool trimZeros) {
    const double scale = std::pow(10.0, decimals);
    double rounded = std::round(value * scale) / scale;
    if (rounded == 0) rounded = 0;  // no "-0"
    std::string text = fmt::format("{:.{}f}", rounded, decimals);
    if (trimZeros && decimals > 0) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    if (const auto dot = text.find('.'); dot != std::string::npos) text[dot] = l10n::TermStore::DecimalSeparator();
    return text;
}

std::string Trim(std::string text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::string Label(const char* prefixTerm, const std::string& value) {
    return Trim(LocalizationUtils::LocalizeTermForUI(prefixTerm) + " " + value);
}

}  // namespace

std::string AppLocalizationProvider::GetGltfScaleString(float heightInMeters) const {
    return Label("Scale-GLTF-Spot-Format-Prefix", Number(static_cast<double>(heightInMeters) * 100, 0, false) + "cm");
}

std::string AppLocalizationProvider::GetObjScaleString(const OBJModelSpotResponse& spot) const {
    return Label("Scale-OBJ-Spot-Format-Prefix", Number(static_cast<double>(spot.Size().y) * 100, 0, false) + "cm");
}

std::string AppLocalizationProvider::GetScaleString(const Text3DSpotResponse& spot) const {
    return Label("Scale-Text3D-Spot-Format-Prefix", Number(spot.HeightInCm(), 1, true) + "cm");
}

std::string AppLocalizationProvider::GetHoloPresentorScaleString(const HoloPresenterSpotResponse& spot) const {
    const double height = spot.Height;
    const std::string value = height < 100 ? Number(height, 0, false) + "cm" : Number(height / 100, 2, false) + "m";
    return Label("Scale-Holopresenter-Spot-Format-Prefix", value);
}

}  // namespace korvan::app
