#include "core/spots/SpotStatesJsonConverter.h"

#include <cstdint>
#include <limits>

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
    if (types_ && type != json.end() && type->is_number_integer()) {
        const auto number = type->get<std::int64_t>();
        if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())
            state = types_->Create(static_cast<int>(number));
    }
    if (!state) state = std::make_shared<UndefinedSpotState>();
    mapper.Populate(json, *state);
    return state;
}

}  // namespace korvan
