#pragma once
// The body of the profile update.

#include <string>

#include "platform/json/JsonRecord.h"

namespace korvan {

class UpdateUserProfileRequest final {
public:
    UpdateUserProfileRequest() = default;
    UpdateUserProfileRequest(std::string name, std::string description)
        : Name(std::move(name)), Description(std::move(description)) {}

    std::string Name;  // display name
    std::string Description;

    static void Describe(JsonFields<UpdateUserProfileRequest>& fields);
};

}  // namespace korvan
