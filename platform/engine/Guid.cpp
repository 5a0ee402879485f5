/*
 * Makes, reads and prints 128-bit identifiers held as sixteen bytes in the order their hex digits
 * are written. TryParse does all the reading and Parse only turns its empty result into an
 * exception, while ToString writes a form that TryParse reads back to the same bytes.
 */
#include "platform/engine/Guid.h"

#include <random>
#include <stdexcept>

#include <openssl/rand.h>

namespace korvan {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

Guid Guid::NewGuid() {
    std::array<uint8_t, 16> bytes{};
    // RAND_bytes returns 1 only on success; after any other result every byte is drawn anew from
    // random_device, of which the cast keeps the low eight bits.
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        std::random_device device;
        for (auto& b : bytes) b = static_cast<uint8_t>(device());
    }
    // These two lines fix the version and variant bits and leave the rest random: 0xFF in byte 6
    // becomes 0x4F, and 0xFF in byte 8 becomes 0xBF.
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);
    return Guid(bytes);
}

std::optional<Guid> Guid::TryParse(std::string_view text) {
    // One pair of braces goes before the length is measured, so a second pair fails the size
    // check.
    if (text.size() >= 2 && text.front() == '{' && text.back() == '}') text = text.substr(1, text.size() - 2);
    const bool hyphenated = text.size() == 36;
    if (!hyphenated && text.size() != 32) return std::nullopt;
    std::array<uint8_t, 16> bytes{};
    size_t digit = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (hyphenated && (i == 8 || i == 13 || i == 18 || i == 23)) {
            if (text[i] != '-') return std::nullopt;
            continue;
        }
        int value = HexValue(text[i]);
        if (value < 0) return std::nullopt;
        // Even digits fill the high half and odd ones the low half: "4f" stores 0x40, then 0x4F.
        bytes[digit / 2] = static_cast<uint8_t>(bytes[digit / 2] | (digit % 2 == 0 ? value << 4 : value));
        ++digit;
    }
    return Guid(bytes);
}

Guid Guid::Parse(std::string_view text) {
    auto guid = TryParse(text);
    if (!guid) throw std::invalid_argument("'" + std::string(text) + "' is not a valid guid");
    return *guid;
}

bool Guid::IsEmpty() const {
    for (auto b : bytes_)
        if (b != 0) return false;
    return true;
}

std::string Guid::ToString() const {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (size_t i = 0; i < bytes_.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
        text.push_back(digits[bytes_[i] >> 4]);
        text.push_back(digits[bytes_[i] & 0x0F]);
    }
    return text;
}

}  // namespace korvan

size_t std::hash<korvan::Guid>::operator()(const korvan::Guid& guid) const noexcept {
    size_t h = 1469598103934665603ull;
    for (auto b : guid.Bytes()) h = (h ^ b) * 1099511628211ull;
    return h;
}
