#pragma once
// The core backend service: IBackendService for hosts that bind no richer client. Sends
// "Content-Type: application/json" and "Accept: text/json" with every call, and the token and
// language headers while they are set. Space loads go through the pincode handler; each load
// copies the shared headers, so concurrent loads never see each other's "pincode". Main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "backend/http/Api.h"
#include "backend/http/BackendSettings.h"
#include "backend/http/RequestHeaders.h"
#include "backend/pincodes/IBackendProtectedSpacePincodeHandler.h"
#include "backend/service/IBackendService.h"
#include "platform/di/Inject.h"

namespace korvan {

// The running platform's shader-platform name; none when it has none.
using ShaderPlatformSource = std::function<std::optional<std::string>()>;

// ShadersPlatforms' name of the running platform.
ShaderPlatformSource RunningShaderPlatform();

// The shader list's address on `baseUri` for the platform `shaderPlatform` names, with the engine
// version. Fails with std::logic_error when it names none.
std::string ShadersUrl(const std::string& baseUri, const ShaderPlatformSource& shaderPlatform);

class BackendService final : public IBackendService {
public:
    using Inject = di::Inject<Api, BackendSettings, IBackendProtectedSpacePincodeHandler>;
    BackendService(std::shared_ptr<Api> api, std::shared_ptr<BackendSettings> settings,
                   std::shared_ptr<IBackendProtectedSpacePincodeHandler> spacePincodeHandler,
                   ShaderPlatformSource shaderPlatform = RunningShaderPlatform());

    std::optional<std::string> LanguageCode() const override;
    void SetLanguageCode(std::string_view languageCode) override;
    std::optional<std::string> AccessToken() const override;
    void SetAccessToken(std::string_view accessToken) override;

    rx::Observable<SpaceResponse> LoadSpace(const Guid& guid,
                                            std::shared_ptr<IProtectedSpacePincodeInputProvider> pincodeInputProvider) override;
    rx::Observable<ShadersResponse> LoadShaders(const std::optional<std::string>& platform) override;

    // The base address of the settings.
    const std::string& Uri() const { return settings_->Uri; }

private:
    std::shared_ptr<Api> api_;
    std::shared_ptr<BackendSettings> settings_;
    std::shared_ptr<IBackendProtectedSpacePincodeHandler> spacePincodeHandler_;
    ShaderPlatformSource shaderPlatform_;
    std::shared_ptr<RequestHeaders> headers_;
};

}  // namespace korvan
