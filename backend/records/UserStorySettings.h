#pragma once
// Limits of user stories. The app's own values come from its settings; the backend's runtime
// settings may raise them.

#include <cstdint>

#include "platform/json/JsonRecord.h"

namespace korvan {

class UserStorySettings {
public:
    std::int32_t MessageCharacterLimit = 0;
    std::int64_t ContentBytesLimit = 200000000;  // bytes of a story's content

    // Takes every value of `settings` above 0; keeps the others. None changes nothing.
    void CopyFrom(const UserStorySettings* settings);

    static void Describe(JsonFields<UserStorySettings>& fields);

protected:
    static void Update(std::int32_t& member, std::int32_t value) {
        if (value > 0) member = value;
    }
    static void Update(std::int64_t& member, std::int64_t value) {
        if (value > 0) member = value;
    }
};

}  // namespace korvan
