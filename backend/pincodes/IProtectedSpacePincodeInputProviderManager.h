#pragma once
// The registry of the default pincode provider, used by space loads that bring none of their own.

#include <memory>

#include "backend/pincodes/IProtectedSpacePincodeInputProvider.h"

namespace korvan {

class IProtectedSpacePincodeInputProviderManager {
public:
    virtual ~IProtectedSpacePincodeInputProviderManager() = default;

    // May be none.
    virtual std::shared_ptr<IProtectedSpacePincodeInputProvider> InputProvider() const = 0;
    virtual void SetInputProvider(std::shared_ptr<IProtectedSpacePincodeInputProvider> provider) = 0;
};

// Holds the registered provider; one per project container. Main thread.
class ProtectedSpacePincodeInputProviderManager final : public IProtectedSpacePincodeInputProviderManager {
public:
    std::shared_ptr<IProtectedSpacePincodeInputProvider> InputProvider() const override { return inputProvider_; }
    void SetInputProvider(std::shared_ptr<IProtectedSpacePincodeInputProvider> provider) override {
        inputProvider_ = std::move(provider);
    }

private:
    std::shared_ptr<IProtectedSpacePincodeInputProvider> inputProvider_;
};

}  // namespace korvan
