#pragma once
// The pincode flow of protected-space loads. The first request never sends a pincode, also when
// one is remembered. When the server refuses it as protected (the error record with status 403)
// and a provider is there, the provider is asked, suggesting the remembered pincode, and every
// input it gives starts the load again with that pincode (a later input replaces an earlier
// attempt). A load that succeeds remembers the pincode, or forgets an old one when the user chose
// not to keep it; a wrong pincode forgets the remembered one and ends the load with the 403. One
// question per load. A remembered pincode that can no longer be read is forgotten and the user is
// asked without a suggestion.
//
// Every load made without a provider (none given, none registered) logs a warning. Keeps no
// state between loads. Main thread.

#include <memory>

#include "backend/pincodes/IBackendProtectedSpacePincodeHandler.h"
#include "backend/pincodes/IProtectedSpacePincodeCache.h"
#include "backend/pincodes/IProtectedSpacePincodeInputProviderManager.h"
#include "platform/di/Inject.h"

namespace korvan {

class BackendProtectedSpacePincodeHandler final : public IBackendProtectedSpacePincodeHandler {
public:
    using Inject = di::Inject<IProtectedSpacePincodeCache, IProtectedSpacePincodeInputProviderManager>;
    BackendProtectedSpacePincodeHandler(std::shared_ptr<IProtectedSpacePincodeCache> pincodeCache,
                                        std::shared_ptr<IProtectedSpacePincodeInputProviderManager> providerManager);

protected:
    rx::Observable<std::any> Handle(const std::string& spaceIdentifier,
                                    std::function<rx::Observable<std::any>(const Pincode&)> load,
                                    std::shared_ptr<IProtectedSpacePincodeInputProvider> provider) override;

private:
    std::shared_ptr<IProtectedSpacePincodeCache> pincodeCache_;
    std::shared_ptr<IProtectedSpacePincodeInputProviderManager> providerManager_;
};

}  // namespace korvan
