#pragma once
// Reads the downloads settings of a backend answer into a fresh object with the built-in values,
// whatever object it lands in, and writes them under their own keys.

#include "backend/records/AppDownloadsSettings.h"
#include "platform/json/JsonConverter.h"

namespace korvan {

class AppDownloadsSettingsJsonConverter final : public JsonConverter<AppDownloadsSettings> {
public:
    AppDownloadsSettings ReadValue(const nlohmann::json& json, const AppDownloadsSettings& existing,
                                   const JsonMapper& mapper) const override;
    nlohmann::ordered_json WriteValue(const AppDownloadsSettings& value, const JsonMapper& mapper) const override;
};

}  // namespace korvan
