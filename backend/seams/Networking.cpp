/*
 * Maps the backend's JSON answers to the networking records and holds the slot for the host
 * pincode provider. Each Describe ties JSON names to members, and the records for the two group
 * kinds add the fields of their shared base. A group answer gets one more step after reading,
 * which fills gaps according to its kind, so that GetBaseInfo then finds limits for either known
 * kind. The provider slot is separate from the records: one pointer shared by the whole process.
 */
#include "backend/seams/Networking.h"

#include "platform/json/JsonFields.h"

namespace korvan::networking {

// The enum can carry a number without an enumerator, such as 2, which gives false. A new kind has
// to be added here, in GetBaseInfo and in ApplyDefaults together.
bool IsKnownGroupType(NetworkingGroupTypes type) {
    return type == NetworkingGroupTypes::Default || type == NetworkingGroupTypes::HostedEvent;
}

void NetworkingTypeInfoBase::PositionalAudioSettings::Describe(JsonFields<PositionalAudioSettings>& fields) {
    fields("audibleDistance", &PositionalAudioSettings::AudibleDistance);
    fields("conversationalDistance", &PositionalAudioSettings::ConversationalDistance);
    fields("audioFadeIntensityByDistance", &PositionalAudioSettings::AudioFadeIntensityByDistance);
    fields("audioFadeModel", &PositionalAudioSettings::AudioFadeModel);
}

void NetworkingTypeInfoBase::Describe(JsonFields<NetworkingTypeInfoBase>& fields) {
    fields("textChatType", &NetworkingTypeInfoBase::TextChatType);
    fields("positionalAudio", &NetworkingTypeInfoBase::PositionalAudio);
}

void NetworkingDefaultInfo::Describe(JsonFields<NetworkingDefaultInfo>& fields) {
    fields.Base<NetworkingTypeInfoBase>();
    fields("maximumUsers", &NetworkingDefaultInfo::MaximumUsers);
}

void NetworkingHostedEventInfo::Describe(JsonFields<NetworkingHostedEventInfo>& fields) {
    fields.Base<NetworkingTypeInfoBase>();
    fields("maximumHosts", &NetworkingHostedEventInfo::MaximumHosts);
    fields("maximumAttendees", &NetworkingHostedEventInfo::MaximumAttendees);
}

const NetworkingTypeInfoBase* NetworkingGroupInfoResponse::GetBaseInfo() const {
    switch (GroupType) {
        // The result points into this record's own optional, so it is valid only while the record
        // lives and that optional keeps its value. It is null when the limits were never filled
        // in, as in a record built by hand.
        case NetworkingGroupTypes::HostedEvent: return HostedEventInfo ? &*HostedEventInfo : nullptr;
        case NetworkingGroupTypes::Default: return DefaultTypeInfo ? &*DefaultTypeInfo : nullptr;
    }
    return nullptr;
}

void NetworkingGroupInfoResponse::ApplyDefaults() {
    // This comes first because the hosted event branch dereferences the version. A hosted event
    // with no version goes to 0.0.0 and then 1.0.0, and one that sends 0.0.0 explicitly is raised
    // the same way; 0.5.0 stays as sent.
    if (!RequiredNetworkingVersion) RequiredNetworkingVersion = EmptyVersion;
    if (GroupType == NetworkingGroupTypes::HostedEvent) {
        if (*RequiredNetworkingVersion == EmptyVersion) RequiredNetworkingVersion = Version(1, 0, 0);
        // Limits that were sent are kept; missing ones become 5 hosts and 20 attendees, with text
        // chat disabled and no positional audio.
        if (!HostedEventInfo) HostedEventInfo.emplace();
    } else if (GroupType == NetworkingGroupTypes::Default && !DefaultTypeInfo) {
        // Gives a maximum of 2 users. A group of unknown kind reaches neither branch and gets only
        // its version filled in.
        DefaultTypeInfo.emplace();
    }
}

void NetworkingGroupInfoResponse::Describe(JsonFields<NetworkingGroupInfoResponse>& fields) {
    fields("groupId", &NetworkingGroupInfoResponse::GroupId);
    fields("groupType", &NetworkingGroupInfoResponse::GroupType);
    fields("requiredNetworkingVersion", &NetworkingGroupInfoResponse::RequiredNetworkingVersion);
    fields("defaultTypeInfo", &NetworkingGroupInfoResponse::DefaultTypeInfo);
    fields("hostedEventInfo", &NetworkingGroupInfoResponse::HostedEventInfo);
    // The defaults depend on the group type and on which limits arrived, so they can be settled
    // only once the fields have been read.
    fields.AfterRead(&NetworkingGroupInfoResponse::ApplyDefaults);
}

void NetworkingCreateGroupResponse::Describe(JsonFields<NetworkingCreateGroupResponse>& fields) {
    fields("groupName", &NetworkingCreateGroupResponse::GroupName);
}

void NetworkingJoinHostedEventAsHostResponse::Describe(JsonFields<NetworkingJoinHostedEventAsHostResponse>& fields) {
    fields("isSuccess", &NetworkingJoinHostedEventAsHostResponse::IsSuccess);
    fields("hostToken", &NetworkingJoinHostedEventAsHostResponse::HostToken);
}

void NetworkingVoiceChatCredentialsResponse::Describe(JsonFields<NetworkingVoiceChatCredentialsResponse>& fields) {
    fields("server", &NetworkingVoiceChatCredentialsResponse::Server);
    fields("domain", &NetworkingVoiceChatCredentialsResponse::Domain);
    fields("tokenIssuer", &NetworkingVoiceChatCredentialsResponse::TokenIssuer);
    fields("channelNameSuffix", &NetworkingVoiceChatCredentialsResponse::ChannelNameSuffix);
}

void NetworkingVoiceChatTokenResponse::Describe(JsonFields<NetworkingVoiceChatTokenResponse>& fields) {
    fields("token", &NetworkingVoiceChatTokenResponse::Token);
}

void NetworkingVoiceChatTokensResponse::Describe(JsonFields<NetworkingVoiceChatTokensResponse>& fields) {
    fields("loginToken", &NetworkingVoiceChatTokensResponse::LoginToken);
    fields("joinChannelToken", &NetworkingVoiceChatTokensResponse::JoinChannelToken);
}

namespace {
INetworkingHostedEventHostPincodeInputProvider* hostPincodeProvider = nullptr;
}  // namespace

INetworkingHostedEventHostPincodeInputProvider* KorvanNetworking::HostedEventHostPincodeInputProvider() {
    return hostPincodeProvider;
}

void KorvanNetworking::SetHostedEventHostPincodeInputProvider(INetworkingHostedEventHostPincodeInputProvider* provider) {
    // The previous pointer is overwritten without being deleted or told, and null empties the slot
    // whichever provider was in it.
    hostPincodeProvider = provider;
}

}  // namespace korvan::networking
