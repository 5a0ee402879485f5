#pragma once
// What the multi-user networking module asks of the app: its REST calls (INetworkingDelegate,
// with the backend records they answer) and the host pincode of a hosted event (the provider in
// the KorvanNetworking slot). The module builds the relative addresses and the bodies; the app
// passes them to its backend client unchanged. Main thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "backend/http/RequestBody.h"
#include "platform/engine/Version.h"
#include "platform/json/JsonRecord.h"
#include "platform/rx/Observable.h"

namespace korvan::networking {

enum class NetworkingGroupTypes : int32_t { Default = 0, HostedEvent = 1 };

// True for Default and HostedEvent; a newer backend may send kinds this app does not know.
bool IsKnownGroupType(NetworkingGroupTypes type);

enum class TextChatTypes : int32_t { Disabled = 0, Enabled = 1 };

// How the voice chat fades a speaker with distance.
enum class AudioFadeModels : int32_t { None = 0, InverseByDistance = 1, LinearByDistance = 2, ExponentialByDistance = 3 };

// What every kind of group states about chat and positional audio; the base of each kind's limits.
class NetworkingTypeInfoBase {
public:
    struct PositionalAudioSettings {
        int32_t AudibleDistance = 0;
        int32_t ConversationalDistance = 0;
        float AudioFadeIntensityByDistance = 0;
        AudioFadeModels AudioFadeModel = AudioFadeModels::None;

        static void Describe(JsonFields<PositionalAudioSettings>& fields);
    };

    TextChatTypes TextChatType = TextChatTypes::Disabled;
    std::optional<PositionalAudioSettings> PositionalAudio;

    static void Describe(JsonFields<NetworkingTypeInfoBase>& fields);
};

class NetworkingDefaultInfo final : public NetworkingTypeInfoBase {
public:
    int32_t MaximumUsers = 2;
    static void Describe(JsonFields<NetworkingDefaultInfo>& fields);
};

class NetworkingHostedEventInfo final : public NetworkingTypeInfoBase {
public:
    int32_t MaximumHosts = 5;
    int32_t MaximumAttendees = 20;
    static void Describe(JsonFields<NetworkingHostedEventInfo>& fields);
};

// The backend's word on a group: its kind, the networking version its members need and the kind's
// limits. After reading, what the answer left out is filled in: no version is 0.0.0 (1.0.0 for a
// hosted event), and the limits of the group's own kind take their defaults.
class NetworkingGroupInfoResponse {
public:
    Version EmptyVersion{0, 0, 0};

    std::string GroupId;
    NetworkingGroupTypes GroupType = NetworkingGroupTypes::Default;
    std::optional<Version> RequiredNetworkingVersion;
    std::optional<NetworkingDefaultInfo> DefaultTypeInfo;
    std::optional<NetworkingHostedEventInfo> HostedEventInfo;

    // The limits of the group's kind; none for a kind this app does not know.
    const NetworkingTypeInfoBase* GetBaseInfo() const;

    static void Describe(JsonFields<NetworkingGroupInfoResponse>& fields);

private:
    void ApplyDefaults();
};

class NetworkingCreateGroupResponse {
public:
    std::string GroupName;
    static void Describe(JsonFields<NetworkingCreateGroupResponse>& fields);
};

// The answer to a host's pincode: a refused pincode is no failure, IsSuccess is false.
class NetworkingJoinHostedEventAsHostResponse {
public:
    bool IsSuccess = false;
    std::string HostToken;
    static void Describe(JsonFields<NetworkingJoinHostedEventAsHostResponse>& fields);
};

class NetworkingVoiceChatCredentialsResponse {
public:
    std::string Server;
    std::string Domain;
    std::string TokenIssuer;
    std::string ChannelNameSuffix;
    static void Describe(JsonFields<NetworkingVoiceChatCredentialsResponse>& fields);
};

class NetworkingVoiceChatTokenResponse {
public:
    std::string Token;
    static void Describe(JsonFields<NetworkingVoiceChatTokenResponse>& fields);
};

class NetworkingVoiceChatTokensResponse {
public:
    std::string LoginToken;
    std::string JoinChannelToken;
    static void Describe(JsonFields<NetworkingVoiceChatTokensResponse>& fields);
};

// The module's way to the backend. Each call is a cold stream of one record, or the backend
// client's failure (web request, no connection, backend error) unchanged.
class INetworkingDelegate {
public:
    virtual ~INetworkingDelegate() = default;
    virtual rx::Observable<NetworkingGroupInfoResponse> GetGroupInfo(const std::string& apiRelativeUri) = 0;
    virtual rx::Observable<NetworkingCreateGroupResponse> CreateGroup(const std::string& apiRelativeUri,
                                                                      RequestBody postBody) = 0;
    virtual rx::Observable<NetworkingJoinHostedEventAsHostResponse> JoinHostedEventAsHost(
        const std::string& apiRelativeUri, RequestBody postBody) = 0;
    virtual rx::Observable<NetworkingVoiceChatCredentialsResponse> GetVoiceChatCredentials(
        const std::string& apiRelativeUri) = 0;
    virtual rx::Observable<NetworkingVoiceChatTokenResponse> GetVoiceChatLoginToken(const std::string& apiRelativeUri) = 0;
    virtual rx::Observable<NetworkingVoiceChatTokenResponse> GetVoiceChatJoinChannelToken(
        const std::string& apiRelativeUri) = 0;
    virtual rx::Observable<NetworkingVoiceChatTokensResponse> GetVoiceChatLoginAndJoinChannelTokens(
        const std::string& apiRelativeUri) = 0;
};

// Asks a hosted event's host for the event's pincode.
class INetworkingHostedEventHostPincodeInputProvider {
public:
    struct Args {
        std::string Pincode;
    };

    virtual ~INetworkingHostedEventHostPincodeInputProvider() = default;
    // Each pincode the host enters; fails when the host gives up.
    virtual rx::Observable<Args> GetNetworkingHostedEventHostPincodeInput() = 0;
};

// The module's slot for the host pincode provider. It does not own the provider: a provider that
// puts itself in takes itself out before it goes.
class KorvanNetworking {
public:
    // None until a provider is set.
    static INetworkingHostedEventHostPincodeInputProvider* HostedEventHostPincodeInputProvider();
    static void SetHostedEventHostPincodeInputProvider(INetworkingHostedEventHostPincodeInputProvider* provider);
};

}  // namespace korvan::networking
