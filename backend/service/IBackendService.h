#pragma once
// What the space runtime needs of the backend: a space record by its id (with the pincode flow of
// protected spaces) and the list of runtime shader bundles, plus the access token and language
// that every call carries. The core BackendService serves it; in the app, the app's REST client
// does.
//
// Every call returns a cold stream: nothing is sent before subscription; it delivers one value
// and completes, or fails with one of the failure kinds (KorvanBackendException,
// UnauthorizedAccessException, WebRequestErrorException, NoInternetConnectionException).
// Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "backend/pincodes/IProtectedSpacePincodeInputProvider.h"
#include "core/data/ShadersResponse.h"
#include "core/data/SpaceResponse.h"
#include "platform/engine/Guid.h"
#include "platform/rx/Observable.h"

namespace korvan {

class IBackendService {
public:
    virtual ~IBackendService() = default;

    // The "accept-language" header of every call; none when not set. Setting a blank value
    // removes it.
    virtual std::optional<std::string> LanguageCode() const = 0;
    virtual void SetLanguageCode(std::string_view languageCode) = 0;

    // The bearer token of every call ("Authorization: Bearer <token>"); none when not set.
    // Setting a blank value removes it.
    virtual std::optional<std::string> AccessToken() const = 0;
    virtual void SetAccessToken(std::string_view accessToken) = 0;

    // The space record; `pincodeInputProvider` (may be none) is asked for a pincode when the
    // space is protected, else the registered provider is.
    virtual rx::Observable<SpaceResponse> LoadSpace(
        const Guid& guid, std::shared_ptr<IProtectedSpacePincodeInputProvider> pincodeInputProvider = nullptr) = 0;

    // The shader bundles of the running platform; `platform` is not consulted. Fails at once
    // (std::logic_error) when the running platform has no shader-platform name.
    virtual rx::Observable<ShadersResponse> LoadShaders(const std::optional<std::string>& platform = std::nullopt) = 0;
};

}  // namespace korvan
