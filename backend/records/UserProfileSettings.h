#pragma once
// Limits of the user's profile texts. The app's own values come from its settings; the backend's
// runtime settings may raise them.

#include <cstdint>

#include "platform/json/JsonRecord.h"

namespace korvan {

class UserProfileSettings {
public:
    std::int32_t DisplayNameCharacterLimit = 0;
    std::int32_t DescriptionCharacterLimit = 0;

    // Takes every value of `settings` above 0; keeps the others. None changes nothing.
    void CopyFrom(const UserProfileSettings* settings);

    static void Describe(JsonFields<UserProfileSettings>& fields);

protected:
    static void Update(std::int32_t& member, std::int32_t value) {
        if (value > 0) member = value;
    }
};

}  // namespace korvan
