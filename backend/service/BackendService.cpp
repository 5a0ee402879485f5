/*
 * Builds the addresses and headers for loading spaces and shader lists and passes them to the
 * request pipeline. The setters change one shared header object: shader loads pass that object on,
 * while a space load works on its own copy and lets the pincode handler decide when to send and
 * with which pincode.
 */
#include "backend/service/BackendService.h"

#include <stdexcept>

#include "backend/service/ShadersPlatforms.h"
#include "platform/engine/Application.h"
#include "platform/web/UrlEscape.h"

namespace korvan {
namespace {

}  // namespace

ShaderPlatformSource RunningShaderPlatform() {
    // The platform is read on each call of the returned function, not when the function is made.
    return [] { return std::optional<std::string>(ShadersPlatforms::FromRuntimePlatform(engine::Application::Platform())); };
}

std::string ShadersUrl(const std::string& baseUri, const ShaderPlatformSource& shaderPlatform) {
    // An empty function counts as no platform; calling it would throw std::bad_function_call
    // instead of the error below.
    const auto platform = shaderPlatform ? shaderPlatform() : std::nullopt;
    if (!platform)
        throw std::logic_error(
            "'platform' cannot be null, please assign or install (or update) the com.korvan.shaders package");
    // The path brings its own slash, so a base ending in "/" would give "//Shaders". Escaping
    // keeps a name such as "a&b" inside the platform parameter.
    return baseUri + "/Shaders?platform=" + web::EscapeQueryValue(*platform) +
           "&engineVersion=" + std::string(engine::Application::EngineVersion());
}

BackendService::BackendService(std::shared_ptr<Api> api, std::shared_ptr<BackendSettings> settings,
                               std::shared_ptr<IBackendProtectedSpacePincodeHandler> spacePincodeHandler,
                               ShaderPlatformSource shaderPlatform)
    : api_(std::move(api)),
      settings_(std::move(settings)),
      spacePincodeHandler_(std::move(spacePincodeHandler)),
      shaderPlatform_(std::move(shaderPlatform)),
      headers_(std::make_shared<RequestHeaders>(
          RequestHeaders{{"Content-Type", "application/json"}, {"Accept", "text/json"}})) {}

std::optional<std::string> BackendService::LanguageCode() const { return headers_->Get("accept-language"); }

void BackendService::SetLanguageCode(std::string_view languageCode) { headers_->SetOrRemove("accept-language", languageCode); }

std::optional<std::string> BackendService::AccessToken() const { return headers_->BearerToken(); }

void BackendService::SetAccessToken(std::string_view accessToken) { headers_->SetBearerToken(accessToken); }

rx::Observable<SpaceResponse> BackendService::LoadSpace(
    const Guid& guid, std::shared_ptr<IProtectedSpacePincodeInputProvider> pincodeInputProvider) {
    // The copy also fixes the token and language at this moment; later setter calls do not change
    // this load.
    auto headers = std::make_shared<RequestHeaders>(*headers_);
    const std::string url = settings_->Uri + "/Space/" + guid.ToString();
    std::function<rx::Observable<SpaceResponse>(const IBackendProtectedSpacePincodeHandler::Pincode&)> load =
        [api = api_, headers, url](const IBackendProtectedSpacePincodeHandler::Pincode& pincode) {
            // Runs before every request because all calls of this function share one header copy,
            // and a pincode from an earlier call must not linger.
            headers->SetOrRemove("pincode", pincode.value_or(""));
            return api->Get<SpaceResponse>(url, headers);
        };
    return spacePincodeHandler_->HandleSpaceProtectedPincode<SpaceResponse>(guid.ToString(), std::move(load),
                                                                            std::move(pincodeInputProvider));
}

rx::Observable<ShadersResponse> BackendService::LoadShaders(const std::optional<std::string>&) {
    // The address is built before any stream exists, so a missing platform throws from this call
    // and does not arrive as a stream error.
    return api_->Get<ShadersResponse>(ShadersUrl(settings_->Uri, shaderPlatform_), headers_);
}

}  // namespace korvan
