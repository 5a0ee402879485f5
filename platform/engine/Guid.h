#pragma once
// A 128-bit identifier, written in the 36-character hyphenated lower-case form.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace korvan {

class Guid {
public:
    Guid() = default;  // the empty (all-zero) guid
    explicit Guid(const std::array<uint8_t, 16>& bytes) : bytes_(bytes) {}

    // A new random (version 4) guid from a strong random source. Thread-safe.
    static Guid NewGuid();
    // Accepts the hyphenated form ("xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx"), the 32-digit form and
    // either form in braces, in any letter case. Returns nothing for anything else.
    static std::optional<Guid> TryParse(std::string_view text);
    // As TryParse, but fails with std::invalid_argument naming the text.
    static Guid Parse(std::string_view text);
    static Guid Empty() { return Guid(); }

    bool IsEmpty() const;
    std::string ToString() const;  // hyphenated, lower case
    const std::array<uint8_t, 16>& Bytes() const { return bytes_; }

    friend bool operator==(const Guid&, const Guid&) = default;
    friend auto operator<=>(const Guid&, const Guid&) = default;

private:
    std::array<uint8_t, 16> bytes_{};
};

}  // namespace korvan

template <>
struct std::hash<korvan::Guid> {
    size_t operator()(const korvan::Guid& guid) const noexcept;
};
