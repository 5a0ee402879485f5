/*
 * Chooses a record type for each spot object from its "type" number and lets the mapper fill that
 * record. Single spots and lists share ReadSpot; a list also passes in a counter, which turns the
 * warnings for unknown types into one summary per type after the loop. The table of readers is
 * filled in the constructor, and the const read methods only look things up in it.
 */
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
    // The table row fixes R at compile time, so the record is made as its full type and only then
    // returned as a pointer to the base.
    auto spot = std::make_shared<R>();
    mapper.Read(json, *spot);
    return spot;
}

}  // namespace

SpotResponseJsonConverter::SpotResponseJsonConverter() {
    // Several numbers may share a record: 0, 3 and 11 are all images, and 19, 21 and 128 all give
    // a disabled spot that is still read in full. Numbers without a row, such as 5 or 12, take the
    // unknown path in ReadSpot.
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

// The unknown type values met in one list, in order of first appearance, with their spot counts.
struct SpotResponseJsonConverter::UnknownTypes {
    std::vector<std::pair<int, std::size_t>> counts;
    // A linear search keeps the order of first appearance: the types 5, 6, 5 give the pairs (5, 2)
    // and (6, 1).
    void Add(int type) {
        for (auto& [seen, count] : counts) {
            if (seen == type) {
                ++count;
                return;
            }
        }
        counts.emplace_back(type, 1);
    }
};

bool SpotResponseJsonConverter::CanConvert(std::type_index type) const {
    // Both are pointer-based holder types, not the records themselves. ReadAs passes the mapper a
    // plain record, which this test refuses, so filling a spot does not lead back here for the
    // same object.
    return type == typeid(Spot) || type == typeid(SpotList);
}

void SpotResponseJsonConverter::Read(const nlohmann::json& json, std::type_index type, void* value,
                                     const JsonMapper& mapper) const {
    // The result is built first and assigned last, so a read that throws leaves the target as it
    // was.
    if (type == typeid(SpotList)) {
        *static_cast<SpotList*>(value) = ReadList(json, mapper);
    } else if (type == typeid(Spot)) {
        *static_cast<Spot*>(value) = ReadSpot(json, mapper, nullptr);
    } else {
        throw JsonSerializationException("SpotResponseJsonConverter cannot read " + TypeName(type));
    }
}

nlohmann::ordered_json SpotResponseJsonConverter::Write(const void*, std::type_index, const JsonMapper&) const {
    // CanWrite already reports false; this answers a caller that did not ask first.
    throw JsonSerializationException("SpotResponseJsonConverter does not implement writing");
}

SpotResponseJsonConverter::SpotList SpotResponseJsonConverter::ReadList(const nlohmann::json& json,
                                                                        const JsonMapper& mapper) const {
    if (!json.is_array()) json_detail::ThrowExpected("an array", json);
    UnknownTypes unknown;
    // Starts as null pointers, one per element, so that each spot keeps the index it has in the
    // JSON array.
    SpotList spots(json.size());
    for (std::size_t i = 0; i < spots.size(); ++i)
        json_detail::AtIndex(i, [&] { spots[i] = ReadSpot(json[i], mapper, &unknown); });
    // Runs after the whole list is read, so an exception leaving the loop also drops these
    // warnings.
    for (const auto& [type, count] : unknown.counts) {
        Log::Warning("Unknown type '{}' found ({} {}). Please add it to the known types in SpotResponseJsonConverter",
                     type, count, count == 1 ? "spot" : "spots");
    }
    return spots;
}

SpotResponseJsonConverter::Spot SpotResponseJsonConverter::ReadSpot(const nlohmann::json& json,
                                                                    const JsonMapper& mapper,
                                                                    UnknownTypes* unknown) const {
    // A JSON null is not an object either, so it takes this path too.
    if (!json.is_object()) json_detail::ThrowExpected("a spot object", json);
    const auto type = json.find("type");
    // This test comes before "enabled", so a spot without a usable "type" is unknown even when it
    // is disabled.
    if (json.empty() || type == json.end() || type->is_null()) return std::make_shared<UnknownSpotResponse>();

    const auto enabled = json.find("enabled");
    // Checked before the number is read, so a disabled spot of an unknown type causes no warning.
    // A missing or null "enabled" counts as enabled.
    if (enabled != json.end() && !enabled->is_null() &&
        !json_detail::AtKey("enabled", [&] { return mapper.ReadAs<bool>(*enabled); })) {
        return std::make_shared<DisabledSpotResponse>();
    }

    const int typeValue = json_detail::AtKey("type", [&] { return mapper.ReadAs<int>(*type); });
    const auto known = types_.find(typeValue);
    if (known != types_.end()) return known->second(json, mapper);

    // Without a counter the spot was read on its own, so the warning is logged at once.
    if (unknown)
        unknown->Add(typeValue);
    else
        Log::Warning("Unknown type '{}' found. Please add it to the known types in SpotResponseJsonConverter",
                     typeValue);
    return ReadAs<UnknownSpotResponse>(json, mapper);
}

}  // namespace korvan
