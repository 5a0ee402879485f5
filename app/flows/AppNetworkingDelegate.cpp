/*
 * Two adapters that the networking module calls. The delegate holds no state besides the backend
 * client and turns each call into one GET or POST, where the response type decides what the answer
 * is read as. The pincode provider sits in a static slot of the module and turns a page into a
 * stream: it gives the page the observer end and the caller the other.
 */
#include "app/flows/AppNetworkingDelegate.h"

#include "platform/rx/ReplaySubject.h"

namespace korvan::app {

using namespace networking;

rx::Observable<NetworkingGroupInfoResponse> AppNetworkingDelegate::GetGroupInfo(const std::string& apiRelativeUri) {
    return backendService_->CustomGet<NetworkingGroupInfoResponse>(apiRelativeUri);
}

rx::Observable<NetworkingCreateGroupResponse> AppNetworkingDelegate::CreateGroup(const std::string& apiRelativeUri,
                                                                                 RequestBody postBody) {
    return backendService_->CustomPost<NetworkingCreateGroupResponse>(apiRelativeUri, std::move(postBody));
}

rx::Observable<NetworkingJoinHostedEventAsHostResponse> AppNetworkingDelegate::JoinHostedEventAsHost(
    const std::string& apiRelativeUri, RequestBody postBody) {
    return backendService_->CustomPost<NetworkingJoinHostedEventAsHostResponse>(apiRelativeUri, std::move(postBody));
}

rx::Observable<NetworkingVoiceChatCredentialsResponse> AppNetworkingDelegate::GetVoiceChatCredentials(
    const std::string& apiRelativeUri) {
    return backendService_->CustomGet<NetworkingVoiceChatCredentialsResponse>(apiRelativeUri);
}

rx::Observable<NetworkingVoiceChatTokenResponse> AppNetworkingDelegate::GetVoiceChatLoginToken(
    const std::string& apiRelativeUri) {
    return backendService_->CustomGet<NetworkingVoiceChatTokenResponse>(apiRelativeUri);
}

rx::Observable<NetworkingVoiceChatTokenResponse> AppNetworkingDelegate::GetVoiceChatJoinChannelToken(
    const std::string& apiRelativeUri) {
    return backendService_->CustomGet<NetworkingVoiceChatTokenResponse>(apiRelativeUri);
}

rx::Observable<NetworkingVoiceChatTokensResponse> AppNetworkingDelegate::GetVoiceChatLoginAndJoinChannelTokens(
    const std::string& apiRelativeUri) {
    return backendService_->CustomGet<NetworkingVoiceChatTokensResponse>(apiRelativeUri);
}

AppNetworkingHostedEventHostPincodeInputProvider::AppNetworkingHostedEventHostPincodeInputProvider(
    std::shared_ptr<AppCommands> appCommands)
    : appCommands_(std::move(appCommands)) {
    // The slot takes a plain pointer to this object, so it must be emptied before the object dies;
    // the destructor sees to that through Dispose.
    KorvanNetworking::SetHostedEventHostPincodeInputProvider(this);
}

AppNetworkingHostedEventHostPincodeInputProvider::~AppNetworkingHostedEventHostPincodeInputProvider() { Dispose(); }

void AppNetworkingHostedEventHostPincodeInputProvider::Dispose() {
    // A provider made later may have taken the slot. If A is made, then B, and A is disposed, B
    // has to stay.
    if (KorvanNetworking::HostedEventHostPincodeInputProvider() == this)
        KorvanNetworking::SetHostedEventHostPincodeInputProvider(nullptr);
}

// Each call makes its own subject, so the answers of two requests cannot mix.
rx::Observable<INetworkingHostedEventHostPincodeInputProvider::Args>
AppNetworkingHostedEventHostPincodeInputProvider::GetNetworkingHostedEventHostPincodeInput() {
    // Keeps the submitted pincode for a subscriber that comes after the page has answered.
    rx::ReplaySubject<std::string> pincode(1);
    NetworkHostedEventPincodePageParams params;
    params.Observer = pincode.AsObserver();
    // The observer must be in the parameters before this runs, since it is the page's only way to
    // answer this request.
    appCommands_->OpenNetworkHostedEventPincode.Execute(params);
    return pincode.Select([](const std::string& entered) { return Args{entered}; });
}

}  // namespace korvan::app
