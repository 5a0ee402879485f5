/*
 * Fills a lookup by settings type once, in the constructor; lookups and validation afterwards only
 * read what it collected, so later calls load nothing.
 */
#include "core/settings/SettingsProvider.h"

#include <stdexcept>

#include "platform/di/TypeName.h"
#include "platform/engine/Resources.h"

namespace korvan {

SettingsProvider::SettingsProvider() {
    for (auto& asset : engine::Resources::LoadAll<SettingsAsset<>>(SettingsAsset<>::ResourcesPath)) {
        const auto type = asset->SettingsType();
        // emplace leaves the first asset in place when its type is already a key, so in the error
        // `existing` names the earlier asset and `asset` the later one.
        auto [existing, added] = settingsAssets_.emplace(type, asset);
        if (!added)
            throw std::invalid_argument("SettingsProvider: duplicate key " + di::TypeName(type) + ": assets '" +
                                        existing->second->Name() + "' and '" + asset->Name() + "'");
        loadOrder_.push_back(asset);
    }
}

std::shared_ptr<SettingsAsset<>> SettingsProvider::GetSettingsAsset(std::type_index settingsType) const {
    auto found = settingsAssets_.find(settingsType);
    return found == settingsAssets_.end() ? nullptr : found->second;
}

void SettingsProvider::Validate() {
    for (auto& asset : loadOrder_) asset->Validate();
}

}  // namespace korvan
