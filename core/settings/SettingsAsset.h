#pragma once
// Settings objects packed with the application as assets.

#include <concepts>
#include <memory>
#include <string_view>
#include <typeindex>

#include "platform/engine/Asset.h"

namespace korvan {

template <class T = void>
class SettingsAsset;

// The untyped base, SettingsAsset<>: what the settings provider finds under the resource folder
// ResourcesPath ("Korvan") and indexes by SettingsType. Main thread only.
template <>
class SettingsAsset<void> : public engine::Asset {
public:
    static constexpr std::string_view ResourcesPath = "Korvan";

    // The type of the settings object the asset carries.
    virtual std::type_index SettingsType() const = 0;
    virtual void Validate() {}

protected:
    using engine::Asset::Asset;
};

// An asset carrying settings of type T. A concrete asset supplies the settings object, which
// every user of the settings shares. Validate passes on to the settings when T has a Validate().
template <class T>
class SettingsAsset : public SettingsAsset<void> {
public:
    virtual std::shared_ptr<T> Settings() const = 0;

    std::type_index SettingsType() const override { return typeid(T); }
    void Validate() override {
        if constexpr (requires(T& settings) { settings.Validate(); }) {
            if (auto settings = Settings()) settings->Validate();
        }
    }

protected:
    using SettingsAsset<void>::SettingsAsset;
};

}  // namespace korvan
