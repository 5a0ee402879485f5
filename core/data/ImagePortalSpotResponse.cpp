/*
 * Binds an image portal to its JSON keys and settles its dimensions once the members are read.
 * OnRead takes them from the width and height keys, else from the older combined text parsed by
 * WholeNumber, else from the defaults.
 */
#include "core/data/ImagePortalSpotResponse.h"

#include <charconv>

#include "core/data/SpotAssets.h"
#include "core/json/AssetUrlJsonConverter.h"
#include "core/json/ReadFloatWriteIntJsonConverter.h"
#include "platform/json/JsonFields.h"

namespace korvan {
namespace {

// A whole number, optionally signed, blanks around it allowed.
std::optional<int> WholeNumber(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return std::nullopt;
    // For " 12 " first is 1 and the last non-blank is at 2, so two characters remain.
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    // std::from_chars accepts a minus sign but not a plus sign.
    if (text.front() == '+') text.remove_prefix(1);
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed, so "12.5" and "12cm" give no value, as do a lone "+" and a
    // number too large for int.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

const JsonContract& ImagePortalSpotResponse::DynamicJsonContract() const {
    return ContractOf<ImagePortalSpotResponse>();
}

void ImagePortalSpotResponse::Describe(JsonFields<ImagePortalSpotResponse>& fields) {
    fields.Base<PortalSpotResponse>();
    fields("bubbleUrl", &ImagePortalSpotResponse::ImageUrl).Converter<AssetUrlJsonConverter>();
    fields("imageSizeInBytes", &ImagePortalSpotResponse::ImageSizeInBytes);
    fields("imageSub", &ImagePortalSpotResponse::dimensionsOverride_);
    fields("imageWidth", &ImagePortalSpotResponse::width_).Converter<ReadFloatWriteIntJsonConverter>();
    fields("imageHeight", &ImagePortalSpotResponse::height_).Converter<ReadFloatWriteIntJsonConverter>();
    fields.AfterRead(&ImagePortalSpotResponse::OnRead);
}

void ImagePortalSpotResponse::OnRead() {
    // One nonzero dimension is enough to ignore the older text; the other then gets its default.
    if (width_ == 0 && height_ == 0 && dimensionsOverride_ && !dimensionsOverride_->empty()) {
        const std::string_view text = *dimensionsOverride_;
        const auto semicolon = text.find(';');
        // Exactly one semicolon is accepted, so "1;2;3" is ignored. Each half stands alone:
        // "200;100" gives height 200 and width 100, while "200;x" sets just the height.
        if (semicolon != std::string_view::npos && text.find(';', semicolon + 1) == std::string_view::npos) {
            if (auto height = WholeNumber(text.substr(0, semicolon))) height_ = static_cast<float>(*height);
            if (auto width = WholeNumber(text.substr(semicolon + 1))) width_ = static_cast<float>(*width);
        }
    }
    // The defaults must follow the parsing, which runs only while both values are 0. They also
    // replace negative input.
    if (width_ <= 0) width_ = DefaultWidth;
    if (height_ <= 0) height_ = DefaultHeight;
    dimensionsOverride_.reset();
}

bool ImagePortalSpotResponse::GetExternalAssets(std::vector<std::string>& urls,
                                                std::vector<std::int64_t>& sizes) const {
    return spot_assets::AppendIfPresent(ImageUrl, ImageSizeInBytes, urls, sizes);
}

}  // namespace korvan
