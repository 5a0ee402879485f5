#pragma once
// Hands out the application's settings objects by type.

#include <memory>
#include <typeindex>

#include "core/settings/SettingsAsset.h"

namespace korvan {

// Bound once for the whole application. Main thread only.
class ISettingsProvider {
public:
    virtual ~ISettingsProvider() = default;

    // The asset registered for a settings type, or none.
    virtual std::shared_ptr<SettingsAsset<>> GetSettingsAsset(std::type_index settingsType) const = 0;

    // The settings of the asset registered for T; without one (or when it is not a
    // SettingsAsset<T>), a new default-constructed T on each call.
    template <class T>
    std::shared_ptr<T> GetSettings() const {
        if (auto asset = std::dynamic_pointer_cast<SettingsAsset<T>>(GetSettingsAsset(typeid(T))))
            return asset->Settings();
        return std::make_shared<T>();
    }
};

}  // namespace korvan
