/*
 * Gives property names their ids and implements the lookups of the property map. A name's id is
 * its position in one process-wide table that only grows. Typed getters go through Find, which
 * tries the map's own entries and then the virtual Default, and each has a fallback for when both
 * find nothing.
 */
#include "platform/render/MaterialProperties.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <stdexcept>
#include <unordered_map>

#include <fmt/format.h>

namespace korvan::render {
namespace {

struct PropertyNames {
    std::unordered_map<std::string, int> ids;
    std::deque<std::string> names;  // stable addresses for PropertyName
};

PropertyNames& Names() {
    static PropertyNames names;
    return names;
}

}  // namespace

int PropertyToID(std::string_view name) {
    auto& table = Names();
    auto found = table.ids.find(std::string(name));
    if (found != table.ids.end()) return found->second;
    // The size before the append is the new index, so the first name gets 0, the next 1. The
    // append must follow at once to keep ids and positions equal.
    const int id = static_cast<int>(table.names.size());
    table.names.emplace_back(name);
    table.ids.emplace(table.names.back(), id);
    return id;
}

const std::string& PropertyName(int id) {
    auto& table = Names();
    if (id < 0 || id >= static_cast<int>(table.names.size()))
        throw std::out_of_range(fmt::format("{} is no property id", id));
    return table.names[id];
}

// The pointer leads into the entry list, so adding an entry or clearing the map can invalidate it.
const PropertyValue* PropertyMap::FindSet(int id) const {
    for (const auto& [key, value] : entries_)
        if (key == id) return &value;
    return nullptr;
}

const PropertyValue* PropertyMap::Find(int id) const {
    if (const auto* value = FindSet(id)) return value;
    return Default(id);
}

// Replaces type, numbers and texture together, which keeps at most one entry per id.
void PropertyMap::Set(int id, PropertyValue value) {
    for (auto& [key, existing] : entries_)
        if (key == id) {
            existing = std::move(value);
            return;
        }
    entries_.emplace_back(id, std::move(value));
}

Color PropertyMap::GetColor(int id) const {
    const auto* found = Find(id);
    if (!found) return Color::Clear();
    return {found->value.x, found->value.y, found->value.z, found->value.w};
}

float PropertyMap::GetFloat(int id) const {
    const auto* found = Find(id);
    return found ? found->value.x : 0.0f;
}

int PropertyMap::GetInt(int id) const {
    // Rounds to nearest instead of cutting off: a stored 2.6 reads as 3. Ints are held as floats,
    // exact up to 16777216.
    return static_cast<int>(std::lround(GetFloat(id)));
}

Vector4 PropertyMap::GetVector(int id) const {
    const auto* found = Find(id);
    return found ? found->value : Vector4(0.0f);
}

std::shared_ptr<Texture> PropertyMap::GetTexture(int id) const {
    const auto* found = Find(id);
    return found ? found->texture : nullptr;
}

}  // namespace korvan::render
