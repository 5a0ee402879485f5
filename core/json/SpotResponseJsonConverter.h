#pragma once
// Turns a spot object of the space data into the record of its type. Reads only: it cannot write
// (a spot record is written as its own type by the mapper).
//
// A spot without members or without "type" becomes an UnknownSpotResponse with nothing read into
// it; one whose "enabled" reads as false becomes an empty DisabledSpotResponse; a known "type" is
// read whole as its record; an unknown one logs a warning and is read as an UnknownSpotResponse.

#include <memory>
#include <unordered_map>

#include "core/data/SpotResponse.h"
#include "platform/json/JsonConverter.h"

namespace korvan {

class SpotResponseJsonConverter final : public JsonConverter<std::shared_ptr<SpotResponse>> {
public:
    // Fills the table of "type" values.
    SpotResponseJsonConverter();

    bool CanWrite() const override { return false; }

    std::shared_ptr<SpotResponse> ReadValue(const nlohmann::json& json, const std::shared_ptr<SpotResponse>& existing,
                                            const JsonMapper& mapper) const override;

private:
    using Reader = std::shared_ptr<SpotResponse> (*)(const nlohmann::json&, const JsonMapper&);
    std::unordered_map<int, Reader> types_;
};

}  // namespace korvan
