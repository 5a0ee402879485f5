#pragma once
// An avatar image to upload. Never written as JSON: the upload sends the bytes as a file part.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace korvan {

class UploadAvatarRequest final {
public:
    enum class ImageTypes : std::int32_t {
        PNG = 0,
        JPG = 1,
    };

    UploadAvatarRequest() = default;
    UploadAvatarRequest(ImageTypes imageType, std::vector<std::uint8_t> imageData,
                        std::function<void(float)> onProgress)
        : ImageType(imageType), ImageData(std::move(imageData)), OnProgress(std::move(onProgress)) {}

    ImageTypes ImageType = ImageTypes::PNG;
    std::vector<std::uint8_t> ImageData;    // the encoded image
    std::function<void(float)> OnProgress;  // upload progress 0..1; may be empty
};

}  // namespace korvan
