#pragma once
// Pincodes remembered on the device, per user and per space.

#include <optional>
#include <string>

namespace korvan {

class IProtectedSpacePincodeCache {
public:
    virtual ~IProtectedSpacePincodeCache() = default;

    // The user whose pincodes are used; blank: the device's anonymous user.
    virtual const std::string& UserIdentifier() const = 0;
    virtual void SetUserIdentifier(const std::string& userIdentifier) = 0;

    // The remembered pincode of the space (named by its id text), or none. Fails when the stored
    // value cannot be read back.
    virtual std::optional<std::string> GetPincodeForSpace(const std::string& spaceIdentifier) = 0;
    // Remembers `pincode` for the space; none or empty forgets it.
    virtual void SetPincodeForSpace(const std::string& spaceIdentifier, const std::optional<std::string>& pincode) = 0;
};

// Remembers nothing, for hosts that want no pincodes kept on the device.
class EmptyProtectedSpacePincodeCache final : public IProtectedSpacePincodeCache {
public:
    const std::string& UserIdentifier() const override { return userIdentifier_; }
    void SetUserIdentifier(const std::string& userIdentifier) override { userIdentifier_ = userIdentifier; }
    std::optional<std::string> GetPincodeForSpace(const std::string&) override { return std::nullopt; }
    void SetPincodeForSpace(const std::string&, const std::optional<std::string>&) override {}

private:
    std::string userIdentifier_;
};

}  // namespace korvan
