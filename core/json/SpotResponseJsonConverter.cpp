#include "core/json/SpotResponseJsonConverter.h"

#include "core/data/AIAvatarSpotResponse.h"
#include "core/data/AssetBundleSpotResponse.h"
#include "core/data/AudioSpotResponse.h"
#include "core/data/AugmentedImageSpotResponse.h"
#include "core/data/BlocksSpotResponse.h"
#include "core/data/DisabledSpotResponse.h"
#include "core/data/GltfSpotResponse.h"
#include "core/data/HoloPresenterSpotResponse.h"
#include "core/data/ImagePortalSpotResponse.h"
#include "core/data/ImageSpotResponse.h"
#include "core/data/OBJModelSpotResponse.h"
#include "core/data/ParticlesSpotResponse.h"
#include "core/data/Text3DSpotResponse.h"
#include "core/data/TextSpotResponse.h"
#include "core/data/UnknownSpotResponse.h"
#include "core/data/VideoPortalSpotResponse.h"
#include "core/data/VideoSpotResponse.h"
#include "platform/engine/Log.h"
#include "platform/json/JsonMapper.h"

namespace korvan {
namespace {

// The whole object read as record R with the same mapper, so R's own converters and members apply.
template <typename R>
std::shared_ptr<SpotResponse> ReadAs(const nlohmann::json& json, const JsonMapper& mapper) {
    auto spot = std::make_shared<R>();
    mapper.Read(json, *spot);
    return spot;
}

}  // namespace

SpotResponseJsonConverter::SpotResponseJsonConverter() {
    types_ = {
        {0, &ReadAs<ImageSpotResponse>},
        {1, &ReadAs<TextSpotResponse>},
        {2, &ReadAs<VideoSpotResponse>},
        {3, &ReadAs<ImageSpotResponse>},
        {4, &ReadAs<ImagePortalSpotResponse>},
        {7, &ReadAs<OBJModelSpotResponse>},
        {8, &ReadAs<HoloPresenterSpotResponse>},
        {9, &ReadAs<AssetBundleSpotResponse>},
        {10, &ReadAs<AudioSpotResponse>},
        {11, &ReadAs<ImageSpotResponse>},
        {14, &ReadAs<AugmentedImageSpotResponse>},
        {15, &ReadAs<VideoPortalSpotResponse>},
        {16, &ReadAs<GltfSpotResponse>},
        {17, &ReadAs<BlocksSpotResponse>},
        {18, &ReadAs<Text3DSpotResponse>},
        {19, &ReadAs<DisabledSpotResponse>},
        {20, &ReadAs<AIAvatarSpotResponse>},
        {21, &ReadAs<DisabledSpotResponse>},
        {22, &ReadAs<ParticlesSpotResponse>},
        {128, &ReadAs<DisabledSpotResponse>},
    };
}

std::shared_ptr<SpotResponse> SpotResponseJsonConverter::ReadValue(const nlohmann::json& json,
                                                                   const std::shared_ptr<SpotResponse>&,
                                                                   const JsonMapper& mapper) const {
    if (!json.is_object()) json_detail::ThrowExpected("a spot object", json);
    const auto type = json.find("type");
    if (json.empty() || type == json.end() || type->is_null()) return std::make_shared<UnknownSpotResponse>();

    const auto enabled = json.find("enabled");
    if (enabled != json.end() && !enabled->is_null() &&
        !json_detail::AtKey("enabled", [&] { return mapper.ReadAs<bool>(*enabled); })) {
        return std::make_shared<DisabledSpotResponse>();
    }

    const int typeValue = json_detail::AtKey("type", [&] { return mapper.ReadAs<int>(*type); });
    const auto known = types_.find(typeValue);
    if (known != types_.end()) return known->second(json, mapper);

    Log::Warning("Unknown type '{}' found. Please add it to the known types in SpotResponseJsonConverter", typeValue);
    return ReadAs<UnknownSpotResponse>(json, mapper);
}

}  // namespace korvan
