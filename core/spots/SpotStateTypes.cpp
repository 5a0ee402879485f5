/*
 * Keeps one factory per state type number and makes new states from it; a number can be registered
 * only once, and asking for an unregistered one gives null, which the caller has to handle.
 */
#include "core/spots/SpotStateTypes.h"

#include <stdexcept>

#include <fmt/format.h>

namespace korvan {

void SpotStateTypes::Register(int type, std::string className, Factory create) {
    if (!create) throw std::invalid_argument(fmt::format("the state class {} of {} has no factory", className, type));
    if (auto existing = types_.find(type); existing != types_.end())
        throw std::logic_error(fmt::format("{} is already registered to {}", type, existing->second.className));
    // Both checks come before this, so a refused registration leaves the map unchanged.
    types_.emplace(type, Registration{std::move(className), std::move(create)});
}

std::shared_ptr<SpotStateBase> SpotStateTypes::Create(int type) const {
    const auto known = types_.find(type);
    return known != types_.end() ? known->second.create() : nullptr;
}

}  // namespace korvan
