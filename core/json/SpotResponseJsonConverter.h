#pragma once
// Turns a spot object of the space data into the record of its type. Reads only: it cannot write
// (a spot record is written as its own type by the mapper).
//
// A spot without members or without "type" becomes an UnknownSpotResponse with nothing read into
// it; one whose "enabled" reads as false becomes an empty DisabledSpotResponse; a known "type" is
// read whole as its record; an unknown one logs a warning and is read as an UnknownSpotResponse.
// A list of spots (a space's "spotData") warns once per unknown type, with the number of spots of
// that type, so that a document of many such spots cannot flood the log.

#include <memory>
#include <unordered_map>
#include <vector>

#include "core/data/SpotResponse.h"
#include "platform/json/JsonConverter.h"

namespace korvan {

class SpotResponseJsonConverter final : public IJsonConverter {
public:
    using Spot = std::shared_ptr<SpotResponse>;
    using SpotList = std::vector<Spot>;

    // Fills the table of "type" values.
    SpotResponseJsonConverter();

    // A spot and a list of spots.
    bool CanConvert(std::type_index type) const override;
    bool CanWrite() const override { return false; }

    void Read(const nlohmann::json& json, std::type_index type, void* value, const JsonMapper& mapper) const override;
    nlohmann::ordered_json Write(const void* value, std::type_index type, const JsonMapper& mapper) const override;

private:
    struct UnknownTypes;
    using Reader = Spot (*)(const nlohmann::json&, const JsonMapper&);

    Spot ReadSpot(const nlohmann::json& json, const JsonMapper& mapper, UnknownTypes* unknown) const;
    SpotList ReadList(const nlohmann::json& json, const JsonMapper& mapper) const;

    std::unordered_map<int, Reader> types_;
};

}  // namespace korvan
