/*
 * Converts between the JSON values of particle descriptions and engine values. The functions in
 * the particles namespace work on parsed JSON; the converters at the end parse a text and pass it
 * to them. Failures differ by kind: an unreadable colour becomes transparent black, while a bad
 * vector, rotation, flag or number throws ParticlesFormatError with the caller's name for the
 * value. Whole numbers share one range check, and the longer vector forms are written by extending
 * the shorter ones.
 */
#include "spots/particles/ParticleJsonConverters.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "spots/particles/ParticleJsonValues.h"

namespace korvan {

namespace particles {

namespace {

// Turns the JSON library's exception into ParticlesFormatError, so the vector and rotation
// converters fail with one type of error.
Json Parse(std::string_view json) {
    try {
        return Json::parse(json);
    } catch (const std::exception& e) {
        throw ParticlesFormatError(fmt::format("'{}' is not a JSON value: {}", json, e.what()));
    }
}

// Gives 0 to 15 for a digit in either case and -1 for any other character, which ReadColor takes
// as a bad colour.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "0.###": at most three decimals, no trailing zeros, no "-0".
std::string FormatComponent(float value) {
    // The fixed three decimals guarantee a point, so stripping zeros stops there and cannot
    // shorten the whole part: 100 becomes "100.000", then "100.", then "100".
    std::string text = fmt::format("{:.3f}", value);
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    // A small negative value ends up here: -0.0004 is formatted as "-0.000" and stripped to "-0".
    if (text == "-0") text = "0";
    return text;
}

}  // namespace

Color ReadColor(const Json& value) {
    const Color none(0, 0, 0, 0);
    if (!value.is_string()) return none;
    std::string_view text = value.get_ref<const std::string&>();
    while (!text.empty() && text.front() == '#') text.remove_prefix(1);
    while (!text.empty() && text.back() == '#') text.remove_suffix(1);
    if (text.size() < 6) return none;
    // Alpha starts at 1 and keeps that value when the text has only six digits.
    float channels[4] = {0, 0, 0, 1};
    // Six characters give three channels. Seven ask for four but lack half of the alpha pair, so
    // the next check refuses them. From eight on, four channels are read and further characters
    // are ignored.
    const int count = text.size() >= 7 ? 4 : 3;
    if (count == 4 && text.size() < 8) return none;
    for (int c = 0; c < count; ++c) {
        const int high = HexDigit(text[c * 2]), low = HexDigit(text[c * 2 + 1]);
        if (high < 0 || low < 0) return none;
        // Two digits make one byte: "80" is 8 * 16 + 0 = 128, and 128 / 255 is about 0.502.
        channels[c] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return Color(channels[0], channels[1], channels[2], channels[3]);
}

template <int N>
std::optional<glm::vec<N, float>> ReadVector(const Json& value, const std::string& what) {
    // Null means "not given" and is no error, so callers can leave their setting as it is.
    if (value.is_null()) return std::nullopt;
    if (!value.is_string()) throw ParticlesFormatError(fmt::format("{} must be a text of {} numbers", what, N));
    const std::string& text = value.get_ref<const std::string&>();
    glm::vec<N, float> result(0.0f);
    std::size_t start = 0;
    for (int c = 0; c < N; ++c) {
        // The last component takes the whole rest of the text. Reading "1;2;3" as two numbers
        // therefore leaves "2;3" for the second, which fails the full-match check below.
        const std::size_t end = c + 1 < N ? text.find(';', start) : text.size();
        if (end == std::string::npos)
            throw ParticlesFormatError(fmt::format("{} ('{}') has fewer than {} numbers", what, text, N));
        std::string_view part(text.data() + start, end - start);
        while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
        while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
        // std::from_chars accepts a leading minus but no plus, so the plus is removed first.
        if (!part.empty() && part.front() == '+') part.remove_prefix(1);
        float number = 0;
        const auto [at, error] = std::from_chars(part.data(), part.data() + part.size(), number);
        // The whole part must be consumed, which refuses "1.5x". The finite check is needed
        // because std::from_chars also accepts "inf" and "nan".
        if (part.empty() || error != std::errc() || at != part.data() + part.size() || !std::isfinite(number))
            throw ParticlesFormatError(fmt::format("{} ('{}') holds '{}', which is not a number", what, text, part));
        result[c] = number;
        start = end + 1;
    }
    return result;
}

// The template's body is visible only in this source, so each size used elsewhere must be
// instantiated here; another size would fail to link.
template std::optional<glm::vec<2, float>> ReadVector<2>(const Json&, const std::string&);
template std::optional<glm::vec<3, float>> ReadVector<3>(const Json&, const std::string&);
template std::optional<glm::vec<4, float>> ReadVector<4>(const Json&, const std::string&);

std::optional<Quaternion> ReadRotation(const Json& value, const std::string& what) {
    const auto angles = ReadVector<3>(value, what);
    if (!angles) return std::nullopt;
    return EulerToQuaternion(*angles);
}

bool ReadBool(const Json& value, const std::string& what) {
    if (!value.is_boolean()) throw ParticlesFormatError(fmt::format("{} must be true or false, not {}", what, value.dump()));
    return value.get<bool>();
}

float ReadFloat(const Json& value, const std::string& what) {
    if (!value.is_number()) throw ParticlesFormatError(fmt::format("{} must be a number, not {}", what, value.dump()));
    const double number = value.get<double>();
    // Checked while still a double, because converting a value beyond float's range, such as 1e39,
    // is undefined.
    if (!std::isfinite(number) || std::abs(number) > std::numeric_limits<float>::max())
        throw ParticlesFormatError(fmt::format("{} ({}) is beyond a float", what, value.dump()));
    return static_cast<float>(number);
}

namespace {

// Accepts 5 and 5.0 but not 5.5, with both limits included. A double holds every 32-bit integer
// exactly, so neither the comparison nor the callers' casts lose anything, and the range check
// makes those casts defined.
double Integral(const Json& value, double low, double high, const std::string& what) {
    if (value.is_number_integer() || value.is_number_unsigned() || value.is_number_float()) {
        const double number = value.get<double>();
        if (std::isfinite(number) && number == std::floor(number) && number >= low && number <= high) return number;
    }
    throw ParticlesFormatError(fmt::format("{} must be a whole number from {} to {}, not {}", what, low, high, value.dump()));
}

}  // namespace

int ReadInt(const Json& value, const std::string& what) {
    return static_cast<int>(Integral(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), what));
}

std::uint32_t ReadUnsigned(const Json& value, const std::string& what) {
    return static_cast<std::uint32_t>(Integral(value, 0, std::numeric_limits<std::uint32_t>::max(), what));
}

int ReadCode(const Json& value, int low, int high, const std::string& what) {
    return static_cast<int>(Integral(value, low, high, what));
}

}  // namespace particles

Color ColorJsonConverter::Read(std::string_view json) {
    try {
        // Parses directly instead of through Parse, whose ParticlesFormatError the handler below
        // would not catch; text that is not JSON thus reads as transparent black.
        return particles::ReadColor(particles::Json::parse(json));
    } catch (const nlohmann::json::exception&) {
        return Color(0, 0, 0, 0);
    }
}

std::string ColorJsonConverter::Write(const Color& color) {
    auto byte = [](float channel) {
        const float scaled = channel * 255.0f;
        // Written as a negation so that NaN gives 0 as well. Both limits are handled before the
        // cast, which is undefined for values an int cannot hold. A channel of 0.5 scales to 127.5
        // and is written as 7F.
        if (!(scaled > 0.0f)) return 0;
        return scaled >= 255.0f ? 255 : static_cast<int>(scaled);
    };
    return fmt::format("#{:02X}{:02X}{:02X}{:02X}", byte(color.r), byte(color.g), byte(color.b), byte(color.a));
}

std::string ColorJsonConverter::Write(const Color32& color) {
    return fmt::format("#{:02X}{:02X}{:02X}{:02X}", color.r, color.g, color.b, color.a);
}

std::optional<Vector2> Vector2JsonConverter::Read(std::string_view json) {
    return particles::ReadVector<2>(particles::Parse(json), "the vector");
}
std::optional<Vector3> Vector3JsonConverter::Read(std::string_view json) {
    return particles::ReadVector<3>(particles::Parse(json), "the vector");
}
std::optional<Vector4> Vector4JsonConverter::Read(std::string_view json) {
    return particles::ReadVector<4>(particles::Parse(json), "the vector");
}
std::optional<Quaternion> QuaternionJsonConverter::Read(std::string_view json) {
    return particles::ReadRotation(particles::Parse(json), "the rotation");
}

std::string Vector2JsonConverter::Write(const Vector2& v) {
    return particles::FormatComponent(v.x) + ";" + particles::FormatComponent(v.y);
}
std::string Vector3JsonConverter::Write(const Vector3& v) {
    return Vector2JsonConverter::Write({v.x, v.y}) + ";" + particles::FormatComponent(v.z);
}
std::string Vector4JsonConverter::Write(const Vector4& v) {
    return Vector3JsonConverter::Write({v.x, v.y, v.z}) + ";" + particles::FormatComponent(v.w);
}
// Goes through Euler angles, the form ReadRotation expects, so each angle is rounded to three
// decimals.
std::string QuaternionJsonConverter::Write(const Quaternion& value) { return Vector3JsonConverter::Write(QuaternionToEuler(value)); }

}  // namespace korvan
