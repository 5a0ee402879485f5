#pragma once
// The app's side of the multi-user networking module: its REST calls go through the app's backend
// client (the base address, "/", the module's relative address without leading "/", with the
// signed-in user's headers), and a hosted event's host pincode is asked on the host pincode
// page. Both are made once for the whole run. Main thread only.

#include <memory>
#include <string>

#include "app/commands/AppCommands.h"
#include "backend/seams/Networking.h"
#include "backend/service/IAppBackendService.h"
#include "platform/di/Inject.h"
#include "platform/rx/Disposable.h"

namespace korvan::app {

// Passes each call through unchanged: failures arrive on the returned streams as the backend
// client reports them.
class AppNetworkingDelegate final : public networking::INetworkingDelegate {
public:
    using Inject = di::Inject<IAppBackendService>;
    explicit AppNetworkingDelegate(std::shared_ptr<IAppBackendService> backendService)
        : backendService_(std::move(backendService)) {}

    rx::Observable<networking::NetworkingGroupInfoResponse> GetGroupInfo(const std::string& apiRelativeUri) override;
    rx::Observable<networking::NetworkingCreateGroupResponse> CreateGroup(const std::string& apiRelativeUri,
                                                                          RequestBody postBody) override;
    rx::Observable<networking::NetworkingJoinHostedEventAsHostResponse> JoinHostedEventAsHost(
        const std::string& apiRelativeUri, RequestBody postBody) override;
    rx::Observable<networking::NetworkingVoiceChatCredentialsResponse> GetVoiceChatCredentials(
        const std::string& apiRelativeUri) override;
    rx::Observable<networking::NetworkingVoiceChatTokenResponse> GetVoiceChatLoginToken(
        const std::string& apiRelativeUri) override;
    rx::Observable<networking::NetworkingVoiceChatTokenResponse> GetVoiceChatJoinChannelToken(
        const std::string& apiRelativeUri) override;
    rx::Observable<networking::NetworkingVoiceChatTokensResponse> GetVoiceChatLoginAndJoinChannelTokens(
        const std::string& apiRelativeUri) override;

private:
    std::shared_ptr<IAppBackendService> backendService_;
};

// Puts itself into the networking module's slot when made and takes itself out when disposed
// (if the slot still holds it). Each request opens the host pincode page: the stream yields the
// pincode submitted there and completes, or fails with OperationCanceledException when the page
// leaves without a submit.
class AppNetworkingHostedEventHostPincodeInputProvider final
    : public networking::INetworkingHostedEventHostPincodeInputProvider,
      public IDisposable {
public:
    using Inject = di::Inject<AppCommands>;
    explicit AppNetworkingHostedEventHostPincodeInputProvider(std::shared_ptr<AppCommands> appCommands);
    ~AppNetworkingHostedEventHostPincodeInputProvider() override;
    AppNetworkingHostedEventHostPincodeInputProvider(const AppNetworkingHostedEventHostPincodeInputProvider&) = delete;
    AppNetworkingHostedEventHostPincodeInputProvider& operator=(const AppNetworkingHostedEventHostPincodeInputProvider&) =
        delete;

    rx::Observable<Args> GetNetworkingHostedEventHostPincodeInput() override;
    void Dispose() override;

private:
    std::shared_ptr<AppCommands> appCommands_;
};

}  // namespace korvan::app
