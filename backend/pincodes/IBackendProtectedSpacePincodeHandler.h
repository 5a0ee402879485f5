#pragma once
// Recovers a space load from the server's refusal of a protected space: asks for a pincode and
// loads again with it.

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "backend/pincodes/IProtectedSpacePincodeInputProvider.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Operators.h"

namespace korvan {

class IBackendProtectedSpacePincodeHandler {
public:
    using Pincode = std::optional<std::string>;

    virtual ~IBackendProtectedSpacePincodeHandler() = default;

    // `load` makes one load request with a pincode (none: without one). `spaceIdentifier` names
    // the space (its id text); `provider` may be none (then the registered one is asked).
    template <class T>
    rx::Observable<T> HandleSpaceProtectedPincode(const std::string& spaceIdentifier,
                                                  std::function<rx::Observable<T>(const Pincode&)> load,
                                                  std::shared_ptr<IProtectedSpacePincodeInputProvider> provider) {
        auto erased = [load = std::move(load)](const Pincode& pincode) {
            return load(pincode).Select([](const T& value) { return std::any(value); });
        };
        return Handle(spaceIdentifier, std::move(erased), std::move(provider)).Select([](const std::any& value) {
            return std::any_cast<T>(value);
        });
    }

protected:
    virtual rx::Observable<std::any> Handle(const std::string& spaceIdentifier,
                                            std::function<rx::Observable<std::any>(const Pincode&)> load,
                                            std::shared_ptr<IProtectedSpacePincodeInputProvider> provider) = 0;
};

}  // namespace korvan
