#include "backend/records/AppDownloadsSettingsJsonConverter.h"

#include "platform/json/JsonMapper.h"

namespace korvan {

AppDownloadsSettings AppDownloadsSettingsJsonConverter::ReadValue(const nlohmann::json& json,
                                                                  const AppDownloadsSettings&,
                                                                  const JsonMapper& mapper) const {
    AppDownloadsSettings settings;
    mapper.Populate(json, settings);
    return settings;
}

nlohmann::ordered_json AppDownloadsSettingsJsonConverter::WriteValue(const AppDownloadsSettings& value,
                                                                     const JsonMapper& mapper) const {
    return mapper.WriteRecord(value);
}

}  // namespace korvan
