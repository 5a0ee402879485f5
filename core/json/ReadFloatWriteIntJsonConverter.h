#pragma once
// Sizes kept as floats but written as whole numbers, on the members that name it (never chosen by
// type).
//
// Reading: a number, or a string holding one, becomes the member's float (a JSON null keeps the
// member). Writing: a float, double or 64-bit integer becomes the nearest 32-bit integer, ties going
// to the even one (12.5 gives 12, 13.5 gives 14); other integers are written as 16-bit integers.
// Values beyond those ranges, and non-finite ones, fail the write.

#include "platform/json/JsonConverter.h"

namespace korvan {

class ReadFloatWriteIntJsonConverter final : public IJsonConverter {
public:
    bool CanConvert(std::type_index) const override { return false; }
    void Read(const nlohmann::json& json, std::type_index type, void* value, const JsonMapper& mapper) const override;
    nlohmann::ordered_json Write(const void* value, std::type_index type, const JsonMapper& mapper) const override;
};

}  // namespace korvan
