/*
 * Converts between hex text and the two colour types, chosen by the runtime type passed in. Both
 * reads go through Parse, which yields Color::Clear() for text it cannot use, while an unsupported
 * type throws. Writing gives upper-case digit pairs, red first and alpha last, a form that Parse
 * accepts again.
 */
#include "core/json/ColorJsonConverter.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <fmt/format.h>

namespace korvan {
namespace {

// The caller must make sure that two characters exist from `at`; Parse checks the length first.
// "7F" gives 7 * 16 + 15 = 127, and one non-hex character voids the pair.
std::optional<int> HexByte(std::string_view text, std::size_t at) {
    int value = 0;
    for (std::size_t i = at; i < at + 2; ++i) {
        const char c = text[i];
        int digit = 0;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            return std::nullopt;
        }
        value = value * 16 + digit;
    }
    return value;
}

int ChannelByte(float channel) {
    // NaN passes through clamp, and converting it to int is undefined, so it is caught first. The
    // cast below cuts off the fraction: 0.5 gives 127.5, then 127.
    if (std::isnan(channel)) return 0;
    return static_cast<int>(std::clamp(channel, 0.0f, 1.0f) * 255.0f);
}

}  // namespace

bool ColorJsonConverter::CanConvert(std::type_index type) const {
    return type == typeid(Color) || type == typeid(Color32);
}

Color ColorJsonConverter::Parse(const nlohmann::json& json) {
    if (!json.is_string()) return Color::Clear();
    std::string_view text = json.get_ref<const std::string&>();
    const auto first = text.find_first_not_of('#');
    if (first == std::string_view::npos) return Color::Clear();
    text = text.substr(first, text.find_last_not_of('#') - first + 1);
    // Six digits are RGB and get alpha 255 below; from eight on, the fourth pair is alpha and
    // anything further is ignored. Seven would leave half an alpha pair, so it is refused rather
    // than read as opaque.
    if (text.size() < 6 || text.size() == 7) return Color::Clear();
    const auto r = HexByte(text, 0), g = HexByte(text, 2), b = HexByte(text, 4);
    const auto a = text.size() >= 8 ? HexByte(text, 6) : std::optional<int>(255);
    if (!r || !g || !b || !a) return Color::Clear();
    return Color(*r / 255.0f, *g / 255.0f, *b / 255.0f, *a / 255.0f);
}

std::string ColorJsonConverter::Format(const Color& color) {
    return fmt::format("#{:02X}{:02X}{:02X}{:02X}", ChannelByte(color.r), ChannelByte(color.g), ChannelByte(color.b),
                       ChannelByte(color.a));
}

std::string ColorJsonConverter::Format(const Color32& color) {
    return fmt::format("#{:02X}{:02X}{:02X}{:02X}", color.r, color.g, color.b, color.a);
}

void ColorJsonConverter::Read(const nlohmann::json& json, std::type_index type, void* value, const JsonMapper&) const {
    if (type == typeid(Color32)) {
        *static_cast<Color32*>(value) = ToColor32(Parse(json));
    } else if (type == typeid(Color)) {
        *static_cast<Color*>(value) = Parse(json);
    } else {
        throw JsonSerializationException("ColorJsonConverter cannot read " + TypeName(type));
    }
}

nlohmann::ordered_json ColorJsonConverter::Write(const void* value, std::type_index type, const JsonMapper&) const {
    if (type == typeid(Color32)) return Format(*static_cast<const Color32*>(value));
    if (type == typeid(Color)) return Format(*static_cast<const Color*>(value));
    throw JsonSerializationException("ColorJsonConverter cannot write " + TypeName(type));
}

}  // namespace korvan
