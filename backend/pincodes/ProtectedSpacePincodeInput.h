#pragma once
// What the user entered for a protected space.

#include <string>

namespace korvan {

struct ProtectedSpacePincodeInput {
    std::string Pincode;        // the pincode to send
    bool CachePincode = false;  // remember it once a load with it has succeeded
};

}  // namespace korvan
