#pragma once
// The string scrambler: each UTF-16 unit c at position i becomes
// c XOR Password[i mod 64] XOR ((i x k) mod 256), with k the even- or odd-position multiplier;
// Encode gives the Base64 of the scrambled text's UTF-8, Decode reverses it. The scramble only
// touches the low byte of a unit, so surrogate pairs stay pairs and any valid text survives.
// Immutable after construction; any thread.

#include <cstdint>
#include <string>

#include "core/utils/IStringObfuscator.h"

namespace korvan {

// Every installation that exchanges message hashes must use the same three values; the defaults
// are those values, so change them only together with every peer.
struct XorStringObfucatorSettings {
    // 64 hexadecimal digits.
    std::string Password = "5C41F987F89987C482D8B08D1937F807D42CE60017C3D81784E198CFCCD4E24E";
    // k for even positions (0, 2, ...) and for odd positions.
    uint8_t EvenPositionMultiplier = 157;
    uint8_t OddPositionMultiplier = 59;
};

class XorStringObfucator : public IStringObfuscator {
public:
    // std::invalid_argument when the password is not 64 hexadecimal digits.
    explicit XorStringObfucator(XorStringObfucatorSettings settings = {});

    std::optional<std::string> Encode(std::string_view normal) const override;
    std::optional<std::string> Decode(std::string_view obfuscated) const override;

    // The scramble itself; applied twice it gives the text back.
    std::u16string XoREncode(std::u16string_view text) const;

    const std::string& Password() const { return settings_.Password; }

private:
    XorStringObfucatorSettings settings_;
};

}  // namespace korvan
