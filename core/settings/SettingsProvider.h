#pragma once
// The settings provider over the settings assets packed with the application.

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "core/settings/ISettingsProvider.h"
#include "core/settings/SettingsAsset.h"

namespace korvan {

// Loads every SettingsAsset<> under the resource folder "Korvan" (and its subfolders) once, when
// made, and indexes them by settings type; two assets of one settings type fail the construction
// with std::invalid_argument naming the type. Main thread only.
class SettingsProvider final : public ISettingsProvider {
public:
    SettingsProvider();

    std::shared_ptr<SettingsAsset<>> GetSettingsAsset(std::type_index settingsType) const override;
    // Validates every asset, in load order.
    void Validate();

private:
    std::unordered_map<std::type_index, std::shared_ptr<SettingsAsset<>>> settingsAssets_;
    std::vector<std::shared_ptr<SettingsAsset<>>> loadOrder_;
};

}  // namespace korvan
