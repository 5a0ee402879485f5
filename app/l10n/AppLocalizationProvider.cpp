/*
 * Builds the size labels of four kinds of spot: each method brings its spot's height to the shown
 * unit, formats it with FormatNumber, appends the unit and hands the result to Label, which puts
 * the translated prefix in front.
 */
#include "app/l10n/AppLocalizationProvider.h"

#include "app/l10n/LocalizationUtils.h"
#include "app/l10n/NumberFormat.h"
#include "core/data/HoloPresenterSpotResponse.h"
#include "core/data/OBJModelSpotResponse.h"
#include "core/data/Text3DSpotResponse.h"

namespace korvan::app {
namespace {

std::string Trim(std::string text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    // Blanks alone must end here: substr throws std::out_of_range when its start is npos.
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::string Label(const char* prefixTerm, const std::string& value) {
    return Trim(LocalizationUtils::LocalizeTermForUI(prefixTerm) + " " + value);
}

}  // namespace

std::string AppLocalizationProvider::GetGltfScaleString(float heightInMeters) const {
    // 0.35f widened to double and times 100 lies just under 35; rounding to no decimals gives
    // "35cm".
    return Label("Scale-GLTF-Spot-Format-Prefix", FormatNumber(static_cast<double>(heightInMeters) * 100, 0, false) + "cm");
}

std::string AppLocalizationProvider::GetObjScaleString(const OBJModelSpotResponse& spot) const {
    return Label("Scale-OBJ-Spot-Format-Prefix", FormatNumber(static_cast<double>(spot.Size().y) * 100, 0, false) + "cm");
}

std::string AppLocalizationProvider::GetScaleString(const Text3DSpotResponse& spot) const {
    return Label("Scale-Text3D-Spot-Format-Prefix", FormatNumber(spot.HeightInCm(), 1, true) + "cm");
}

std::string AppLocalizationProvider::GetHoloPresentorScaleString(const HoloPresenterSpotResponse& spot) const {
    const double height = spot.Height;
    // A height of 250 becomes 2.5 and, with its zeros kept, "2.50m" where the separator is a
    // point.
    const std::string value = height < 100 ? FormatNumber(height, 0, false) + "cm" : FormatNumber(height / 100, 2, false) + "m";
    return Label("Scale-Holopresenter-Spot-Format-Prefix", value);
}

}  // namespace korvan::app
