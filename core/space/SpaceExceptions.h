#pragma once
// Why a space cannot be shown by this client.

#include <stdexcept>
#include <string>
#include <string_view>

namespace korvan {

class SpaceUnsupportedException : public std::runtime_error {
public:
    enum class Reasons {
        UNKNOWN = 0,
        OUTDATED = 1,                  // the space needs a newer core version
        IMAGETRACKING_REQUIRED = 2,    // for the host application
        ASSETS_VALIDATION_FAILED = 3,  // a spot's assets are missing or invalid
        MICROPHONE_REQUIRED = 4,       // for the host application
        UNSUPPORTED_SPOTS = 5,         // a spot type is no longer supported
    };

    explicit SpaceUnsupportedException(Reasons reason);
    SpaceUnsupportedException(Reasons reason, const std::string& message)
        : std::runtime_error(message), reason_(reason) {}

    Reasons Reason() const { return reason_; }

private:
    Reasons reason_;
};

// "OUTDATED" and the other names; the number for any other value.
std::string ToString(SpaceUnsupportedException::Reasons reason);

// The client is older than what the host requires; raised by host applications, not the runtime.
class SdkOutdatedException : public std::runtime_error {
public:
    SdkOutdatedException() : std::runtime_error("the SDK is outdated") {}
    explicit SdkOutdatedException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace korvan
