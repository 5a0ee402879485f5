#include "platform/json/JsonTextWriter.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/json/JsonMapper.h"

namespace korvan {
namespace {

constexpr double PowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                  1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The document writer prints a float member as the double nearest to the float's shortest
// decimal S, in the double's own shortest digits (to_chars below). Those digits are S's unless S
// lies next to the edge of the double's rounding interval, where the double printer's error
// margin can make it choose longer digits. So S's digits are formatted directly when S is exactly
// representable or clearly inside that interval, and the double is printed otherwise.
//
// `digits` holds S's digits (without leading or trailing zeros), S = digits x 10^exponent.
bool DigitsAreTheDoublesOwn(std::uint64_t digits, int exponent) {
    if (digits >= (std::uint64_t{1} << 53) || exponent < -22 || exponent > 22) return false;
    const double whole = static_cast<double>(digits);
    double nearest, residual, scale;
    if (exponent >= 0) {
        const double power = PowersOfTen[exponent];
        nearest = whole * power;  // one correctly rounded operation on exact operands
        residual = std::fma(whole, power, -nearest);
        scale = 1;
    } else {
        const double power = PowersOfTen[-exponent];
        nearest = whole / power;
        residual = std::fma(-nearest, power, whole);  // S - nearest = residual / power
        scale = power;
    }
    std::uint64_t bits;
    std::memcpy(&bits, &nearest, sizeof bits);
    const auto biased = static_cast<int>(bits >> 52);  // positive, so no sign bit
    // At a power of two the interval is narrower below than above, and near the ends of the range
    // the gap is no plain power of two: leave those to the printer.
    if ((bits & ((std::uint64_t{1} << 52) - 1)) == 0 || biased <= 54 || biased >= 0x7FE) return false;
    const std::uint64_t halfGapBits = static_cast<std::uint64_t>(biased - 53) << 52;
    double halfGap;
    std::memcpy(&halfGap, &halfGapBits, sizeof halfGap);
    return std::fabs(residual) < halfGap * scale * (31.0 / 32.0);
}

// Writes the float at `out` as the document writer prints it; returns the end.
char* FormatFloat(char* out, float value) {
    if (value == 0) {
        const char* zero = std::signbit(value) ? "-0.0" : "0.0";
        const size_t length = std::strlen(zero);
        std::memcpy(out, zero, length);
        return out + length;
    }
    // Whole numbers below 2^24 are their own shortest decimal, and so the double's too.
    if (std::fabs(value) < 16777216.0f && value == static_cast<float>(static_cast<std::int32_t>(value))) {
        const auto end = std::to_chars(out, out + 16, static_cast<std::int32_t>(value)).ptr;
        std::memcpy(end, ".0", 2);
        return end + 2;
    }
    char text[48];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    if (error == std::errc()) {
        const char* at = text;
        char* write = out;
        if (*at == '-') {
            *write++ = '-';
            ++at;
        }
        char digits[40];
        int count = 0;
        int fraction = 0;
        int exponent = 0;
        bool afterPoint = false;
        for (; at < end; ++at) {
            if (*at == '.') {
                afterPoint = true;
            } else if (*at == 'e') {
                const char* from = at + 1;
                if (from < end && *from == '+') ++from;
                std::from_chars(from, end, exponent);
                break;
            } else if (count == static_cast<int>(sizeof digits)) {
                count = 0;  // not a float's text: the printer below decides
                break;
            } else if (count > 0 || *at != '0') {
                digits[count++] = *at;
                if (afterPoint) ++fraction;
            } else if (afterPoint) {
                ++fraction;  // a leading zero after the point
            }
        }
        while (count > 0 && digits[count - 1] == '0') {
            --count;
            if (fraction > 0) --fraction; else ++exponent;
        }
        if (count == 0) {
            std::memcpy(write, "0.0", 3);
            return write + 3;
        }
        exponent -= fraction;
        std::uint64_t whole = 0;
        for (int i = 0; i < count && count <= 17; ++i) whole = whole * 10 + static_cast<unsigned>(digits[i] - '0');
        if (count <= 17 && DigitsAreTheDoublesOwn(whole, exponent)) {
            std::memcpy(write, digits, static_cast<size_t>(count));
            return nlohmann::detail::dtoa_impl::format_buffer(write, count, exponent, -4,
                                                              std::numeric_limits<double>::digits10);
        }
    }
    double shortest = value;
    if (error == std::errc()) std::from_chars(text, end, shortest);
    return nlohmann::detail::to_chars(out, out + 64, shortest);
}

}  // namespace

void JsonTextWriter::Key(std::string_view key) {
    Separate();
    Quoted(key);
    out_ += ':';
    needsComma_ = false;
}

std::string JsonTextWriter::PrepareKey(std::string_view key) {
    std::string prepared;
    JsonTextWriter writer(prepared);
    writer.Key(key);
    return prepared;
}

void JsonTextWriter::Int(std::int64_t value) {
    char text[24];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    Scalar(std::string_view(text, static_cast<size_t>(end - text)));
}

void JsonTextWriter::UInt(std::uint64_t value) {
    char text[24];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    Scalar(std::string_view(text, static_cast<size_t>(end - text)));
}

void JsonTextWriter::Float(float value) {
    if (!std::isfinite(value)) {
        String(std::isnan(value) ? "NaN" : value > 0 ? "Infinity" : "-Infinity");
        return;
    }
    char text[64];
    Scalar(std::string_view(text, static_cast<size_t>(FormatFloat(text, value) - text)));
}

void JsonTextWriter::Double(double value) {
    if (!std::isfinite(value)) {
        String(std::isnan(value) ? "NaN" : value > 0 ? "Infinity" : "-Infinity");
        return;
    }
    char text[64];
    Scalar(std::string_view(text, static_cast<size_t>(nlohmann::detail::to_chars(text, text + sizeof text, value) - text)));
}

void JsonTextWriter::String(std::string_view value) {
    Separate();
    Quoted(value);
    needsComma_ = true;
}

void JsonTextWriter::Json(const nlohmann::ordered_json& value) { Scalar(JsonMapper::Dump(value)); }

void JsonTextWriter::Quoted(std::string_view text) {
    // Most text needs no escapes: it is copied in runs between the characters that do.
    const size_t start = out_.size();
    out_ += '"';
    size_t plain = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\' && c < 0x80) continue;
        if (c >= 0x80) {
            // Text beyond ASCII goes through the document writer, which checks its UTF-8.
            out_.resize(start);
            out_ += JsonMapper::Dump(nlohmann::ordered_json(std::string(text)));
            return;
        }
        out_.append(text.data() + plain, i - plain);
        plain = i + 1;
        switch (c) {
            case '"': out_ += "\\\""; break;
            case '\\': out_ += "\\\\"; break;
            case '\b': out_ += "\\b"; break;
            case '\f': out_ += "\\f"; break;
            case '\n': out_ += "\\n"; break;
            case '\r': out_ += "\\r"; break;
            case '\t': out_ += "\\t"; break;
            default: {
                static constexpr char hex[] = "0123456789abcdef";
                const char escaped[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
                out_.append(escaped, sizeof escaped);
            }
        }
    }
    out_.append(text.data() + plain, text.size() - plain);
    out_ += '"';
}

}  // namespace korvan
