#pragma once
// Colours as the text "#RRGGBBAA" (hexadecimal, either letter case on reading). Serves both the
// float colour (channels 0..1) and the 8-bit colour.
//
// Reading never fails: a value that is not a string, or a text that is not "RRGGBB" or "RRGGBBAA"
// once the "#" at both ends are removed, gives transparent black; without alpha the colour is
// opaque. Writing truncates float channels (x 255) toward zero; channels outside 0..1 are clamped so
// that every channel keeps its two digits and the text reads back.

#include "platform/engine/Math.h"
#include "platform/json/JsonConverter.h"

namespace korvan {

class ColorJsonConverter final : public IJsonConverter {
public:
    bool CanConvert(std::type_index type) const override;
    void Read(const nlohmann::json& json, std::type_index type, void* value, const JsonMapper& mapper) const override;
    nlohmann::ordered_json Write(const void* value, std::type_index type, const JsonMapper& mapper) const override;

    static Color Parse(const nlohmann::json& json);
    static std::string Format(const Color& color);
    static std::string Format(const Color32& color);
};

}  // namespace korvan
