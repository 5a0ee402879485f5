#include "core/spots/SpotStatesJsonConverter.h"

#include "platform/json/JsonMapper.h"

namespace korvan {

SpotStatesJsonConverter::SpotStatesJsonConverter(std::shared_ptr<const SpotStateTypes> types)
    : types_(std::move(types)) {}

std::shared_ptr<SpotStateBase> SpotStatesJsonConverter::ReadValue(const nlohmann::json& json,
                                                                  const std::shared_ptr<SpotStateBase>&,
                                                                  const JsonMapper& mapper) const {
    if (!json.is_object()) json_detail::ThrowExpected("a spot state object", json);
    if (json.empty()) return std::make_shared<UndefinedSpotState>();

    std::shared_ptr<SpotStateBase> state;
    const auto type = json.find("type");
    if (types_ && type != json.end() && !type->is_null()) {
        // The class follows the number "type" reads as (17.0 is 17), so that class and Type agree;
        // a number that is no whole 32-bit integer fails here as it would as the Type member.
        state = types_->Create(json_detail::AtKey("type", [&] { return mapper.ReadAs<int>(*type); }));
    }
    if (!state) state = std::make_shared<UndefinedSpotState>();
    mapper.Populate(json, *state);
    return state;
}

}  // namespace korvan
