#include "core/spots/SpotStatesJsonConverter.h"

#include <cstdint>
#include <limits>

#include <fmt/format.h>

#include "platform/json/JsonMapper.h"
#include "spots/code/BlocksSpotState.h"

namespace korvan {

SpotStatesJsonConverter::SpotStatesJsonConverter() {
    // The other state classes (2, 8, 10, 9, 15, 16, 18, 0, 7, 21) join here, in that order around
    // 17, as their spot types are built.
    Register<BlocksSpotState>();
}

void SpotStatesJsonConverter::Register(int type, std::string className,
                                       std::function<std::shared_ptr<SpotStateBase>()> create) {
    if (auto existing = types_.find(type); existing != types_.end())
        throw std::logic_error(fmt::format("{} is already registered to {}", type, existing->second.className));
    types_.emplace(type, Registration{std::move(className), std::move(create)});
}

std::shared_ptr<SpotStateBase> SpotStatesJsonConverter::ReadValue(const nlohmann::json& json,
                                                                  const std::shared_ptr<SpotStateBase>&,
                                                                  const JsonMapper& mapper) const {
    if (!json.is_object()) json_detail::ThrowExpected("a spot state object", json);
    if (json.empty()) return std::make_shared<UndefinedSpotState>();

    std::shared_ptr<SpotStateBase> state;
    const auto type = json.find("type");
    if (type != json.end() && type->is_number_integer()) {
        const auto number = type->get<std::int64_t>();
        if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()) {
            if (auto known = types_.find(static_cast<int>(number)); known != types_.end())
                state = known->second.create();
        }
    }
    if (!state) state = std::make_shared<UndefinedSpotState>();
    mapper.Populate(json, *state);
    return state;
}

}  // namespace korvan
