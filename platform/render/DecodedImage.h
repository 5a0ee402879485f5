#pragma once
// Images decoded from PNG or JPEG apart from any texture, so that decoding may run on any thread
// and only the pixels reach the main thread.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace korvan::render {

// Rows run bottom first, as textures keep them (Texture2D::SetPixels32 takes them as they are).
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;
};

// Decodes a PNG or JPEG image of at most Texture2D::kMaxSize a side. Touches no texture. On
// undecodable data the result is none and `error`, when given, says why.
std::optional<DecodedImage> DecodeImage(std::span<const uint8_t> data, std::string* error = nullptr);

}  // namespace korvan::render
