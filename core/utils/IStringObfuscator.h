#pragma once
// A reversible scrambling of texts, used to form message hashes that peers compare. Not a cipher:
// it hides nothing from anyone who has the program.

#include <optional>
#include <string>
#include <string_view>

namespace korvan {

class IStringObfuscator {
public:
    virtual ~IStringObfuscator() = default;
    // Both give nothing, never an error, for input they cannot handle (invalid UTF-8 or Base64).
    virtual std::optional<std::string> Encode(std::string_view normal) const = 0;
    virtual std::optional<std::string> Decode(std::string_view obfuscated) const = 0;
};

}  // namespace korvan
