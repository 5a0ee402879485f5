#pragma once
// An entry of the note icon list.

#include <cstdint>
#include <string>

#include "platform/json/JsonRecord.h"

namespace korvan {

class SpaceNoteIconResponse final {
public:
    std::int32_t Id = 0;
    std::string Url;

    static void Describe(JsonFields<SpaceNoteIconResponse>& fields);
};

}  // namespace korvan
