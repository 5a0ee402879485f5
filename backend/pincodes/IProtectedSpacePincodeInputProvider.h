#pragma once
// Asks the user for the pincode of a protected space (the app opens its pincode page).

#include <optional>
#include <string>

#include "backend/pincodes/ProtectedSpacePincodeInput.h"
#include "platform/rx/Observable.h"

namespace korvan {

class IProtectedSpacePincodeInputProvider {
public:
    virtual ~IProtectedSpacePincodeInputProvider() = default;

    // The user's inputs; `cachedSpacePincode` is the remembered pincode to suggest, or none. A
    // later input replaces the attempt made with an earlier one; failing ends the load (the user
    // left), completing without an input ends it without a space.
    virtual rx::Observable<ProtectedSpacePincodeInput> GetProtectedSpacePincodeInput(
        const std::optional<std::string>& cachedSpacePincode) = 0;
};

}  // namespace korvan
