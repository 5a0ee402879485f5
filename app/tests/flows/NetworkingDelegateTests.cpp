// The networking module's way to the backend and to the host pincode page: each call on the
// loopback backend, the group records as read, and the provider in the module's slot.

#include <functional>

#include <gtest/gtest.h>

#include "app/flows/AppNetworkingDelegate.h"
#include "app/tests/ShellFixture.h"
#include "backend/http/WebRequestErrorException.h"
#include "platform/rx/CancellationToken.h"

namespace korvan::app {
namespace {

using namespace networking;

// Runs the real delegate over the fixture's backend service, so the requests can be read back as
// the loopback server received them.
class NetworkingDelegateTest : public testsupport::ShellFixture {
protected:
    std::shared_ptr<AppNetworkingDelegate> delegate =
        std::make_shared<AppNetworkingDelegate>(std::static_pointer_cast<IAppBackendService>(service_));
};

TEST_F(NetworkingDelegateTest, EachCallReachesItsPathWithOrWithoutALeadingSlashAndReadsItsRecord) {
    // The calls return different record types. Each row's function flattens its record to text, so
    // that one loop can compare them all.
    struct Case {
        const char* method;
        const char* path;  // below the backend's base address
        const char* answer;
        std::function<std::string(const std::string& uri)> call;  // the record read, as text
        std::string read;
    };
    const Case cases[] = {
        {"GET", "/Networking/VoiceChat/Credentials", R"({"server":"s1","domain":"d1","tokenIssuer":"t1","channelNameSuffix":"-x"})",
         [&](const std::string& uri) {
             // A call that brings no value makes at() throw, which fails the test instead of
             // reading past the end.
             auto r = Await(delegate->GetVoiceChatCredentials(uri)).values.at(0);
             return r.Server + "," + r.Domain + "," + r.TokenIssuer + "," + r.ChannelNameSuffix;
         },
         "s1,d1,t1,-x"},
        {"GET", "/Networking/VoiceChat/LoginToken", R"({"token":"login"})",
         [&](const std::string& uri) { return Await(delegate->GetVoiceChatLoginToken(uri)).values.at(0).Token; }, "login"},
        {"GET", "/Networking/VoiceChat/JoinChannelToken", R"({"token":"join"})",
         [&](const std::string& uri) { return Await(delegate->GetVoiceChatJoinChannelToken(uri)).values.at(0).Token; },
         "join"},
        {"GET", "/Networking/VoiceChat/LoginAndJoinChannelTokens", R"({"loginToken":"a","joinChannelToken":"b"})",
         [&](const std::string& uri) {
             auto r = Await(delegate->GetVoiceChatLoginAndJoinChannelTokens(uri)).values.at(0);
             return r.LoginToken + "," + r.JoinChannelToken;
         },
         "a,b"},
        {"GET", "/Networking/GroupInfo", R"({"groupId":"g-1","groupType":0})",
         [&](const std::string& uri) { return Await(delegate->GetGroupInfo(uri)).values.at(0).GroupId; }, "g-1"},
        {"POST", "/Networking/Create/Default", R"({"groupName":"blue"})",
         [&](const std::string& uri) {
             // The request leaves the group name empty and the answer says "blue", so the name
             // read can only come from the answer.
             return Await(delegate->CreateGroup(uri, std::string(R"({"spaceId":"s","groupName":""})"))).values.at(0).GroupName;
         },
         "blue"},
        {"POST", "/Networking/HostedEvent/CheckPincode", R"({"isSuccess":true,"hostToken":"host-1"})",
         [&](const std::string& uri) {
             auto r = Await(delegate->JoinHostedEventAsHost(uri, std::string(R"({"pincode":"1234"})"))).values.at(0);
             return std::string(r.IsSuccess ? "yes," : "no,") + r.HostToken;
         },
         "yes,host-1"},
    };
    // Set before the first call, since each request below must carry it as a bearer token.
    service_->SetAccessToken("signed-in");
    for (const auto& c : cases) {
        Answer(c.method, c.path, c.answer);
        const std::string path = c.path;
        EXPECT_EQ(c.call(path), c.read) << path;
        // The same path without its first character, such as "Networking/GroupInfo".
        EXPECT_EQ(c.call(path.substr(1)), c.read) << path;
        // Both spellings must land on the same full path. A doubled or missing slash would leave
        // fewer than two requests here.
        const auto sent = server_.Requests(c.method, "/api/v2" + path);
        ASSERT_EQ(sent.size(), 2u) << path;
        for (const auto& request : sent) EXPECT_EQ(request.Header("authorization"), "Bearer signed-in") << path;
        if (std::string(c.method) == "POST") {
            // The slash may not influence the body either. The exact text is compared once, after
            // the loop.
            EXPECT_EQ(sent[0].Body, sent[1].Body);
        }
    }
    // The JSON text goes out as given, neither quoted again nor rebuilt.
    EXPECT_EQ(server_.Requests("POST", "/api/v2/Networking/HostedEvent/CheckPincode")[0].Body, R"({"pincode":"1234"})");
}

TEST_F(NetworkingDelegateTest, GroupInfoTakesTheDefaultsOfItsKindAndAFailureArrivesOnTheStream) {
    struct Case {
        const char* answer;
        std::string read;  // version; limits of the kind's info, "none" without
    };
    // The first and third rows name only the kind and so show its defaults: 5 hosts and 20
    // attendees, or 2 users, each with its own version. The fourth sends a version without a build
    // number, which prints as "1.2" and not "1.2.0". The last has an unknown kind, so its 6 users
    // are ignored and no limits are read.
    const Case cases[] = {
        {R"({"groupType":1})", "1.0.0 hosts 5 attendees 20"},
        {R"({"groupType":1,"requiredNetworkingVersion":{"Major":2,"Minor":1,"Build":0},"hostedEventInfo":{"maximumHosts":3,"maximumAttendees":50}})",
         "2.1.0 hosts 3 attendees 50"},
        {R"({"groupType":0})", "0.0.0 users 2"},
        {R"({"groupType":0,"requiredNetworkingVersion":{"Major":1,"Minor":2},"defaultTypeInfo":{"maximumUsers":6,"textChatType":1}})",
         "1.2 users 6 chat"},
        {R"({"groupType":2,"defaultTypeInfo":{"maximumUsers":6}})", "0.0.0 none"},
    };
    for (const auto& c : cases) {
        // Good for one call, so that the next row gets its own answer. The path is registered
        // without the query that the call sends along.
        server_.On("GET", "/api/v2/Networking/GroupInfo").Reply(200, c.answer, "application/json").Times(1);
        auto outcome = Await(delegate->GetGroupInfo("/Networking/GroupInfo?spaceId=x&groupName=blue"));
        ASSERT_EQ(outcome.values.size(), 1u) << outcome.ErrorText();
        const auto& info = outcome.values[0];
        // No row expects "absent", so a missing version fails with a readable text and not on a
        // null pointer.
        std::string read = info.RequiredNetworkingVersion ? info.RequiredNetworkingVersion->ToString() : "absent";
        const auto* base = info.GetBaseInfo();
        // The null case has to come first: the branches below dereference the info of their kind
        // without a further check.
        if (!base)
            read += " none";
        else if (info.GroupType == NetworkingGroupTypes::HostedEvent)
            read += " hosts " + std::to_string(info.HostedEventInfo->MaximumHosts) + " attendees " +
                    std::to_string(info.HostedEventInfo->MaximumAttendees);
        else
            read += " users " + std::to_string(info.DefaultTypeInfo->MaximumUsers);
        // The chat setting sits in the part both kinds share, so it is read through the base
        // pointer, whatever the kind.
        if (base && base->TextChatType == TextChatTypes::Enabled) read += " chat";
        EXPECT_EQ(read, c.read) << c.answer;
        // The two ways to ask whether a kind is known must agree, here for the kinds 0, 1 and 2.
        EXPECT_EQ(IsKnownGroupType(info.GroupType), base != nullptr) << c.answer;
    }

    server_.On("GET", "/api/v2/Networking/GroupInfo").Reply(403, "");
    // The refusal reaches the subscriber as an error on the stream; the call itself doesn't throw.
    EXPECT_TRUE(Await(delegate->GetGroupInfo("Networking/GroupInfo")).ErrorIs<WebRequestErrorException>());
}

TEST_F(NetworkingDelegateTest, TheHostPincodeComesFromThePageOnceOrFailsAsCancelledWhenItLeaves) {
    // Keeps the parameters of each opening, whose observer lets the test play the page's part.
    std::vector<NetworkHostedEventPincodePageParams> opened;
    auto listening = commands->OpenNetworkHostedEventPincode.Subscribe(
        [&](const NetworkHostedEventPincodePageParams& params) { opened.push_back(params); });
    {
        AppNetworkingHostedEventHostPincodeInputProvider provider(commands);
        // Constructing a provider is enough to put it in the module's slot.
        ASSERT_EQ(KorvanNetworking::HostedEventHostPincodeInputProvider(), &provider);

        // Start is used here because the answer comes only later, from the test itself. The page
        // is asked for at once, as the next check shows without a tick.
        auto submitted = Start(provider.GetNetworkingHostedEventHostPincodeInput());
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].CachedPincode, "");
        // The page answers a submit with the pincode and completion, then leaves the stack.
        opened[0].Observer->OnNext("4321");
        opened[0].Observer->OnCompleted();
        ASSERT_EQ(submitted->values.size(), 1u);
        EXPECT_EQ(submitted->values[0].Pincode, "4321");
        EXPECT_TRUE(submitted->completed);

        auto left = Start(provider.GetNetworkingHostedEventHostPincodeInput());
        ASSERT_EQ(opened.size(), 2u);
        // Leaving is an error and not a bare completion, so the caller can tell it from a finished
        // input.
        opened[1].Observer->OnError(std::make_exception_ptr(OperationCanceledException()));
        EXPECT_TRUE(left->values.empty());
        EXPECT_TRUE(left->ErrorIs<OperationCanceledException>()) << left->ErrorText();

        // A newer provider takes the slot; the older one leaves it alone when it goes.
        {
            AppNetworkingHostedEventHostPincodeInputProvider newer(commands);
            // The slot may be cleared only by the provider that holds it. If the older one emptied
            // it regardless, the newer one would be lost while still in use.
            provider.Dispose();
            EXPECT_EQ(KorvanNetworking::HostedEventHostPincodeInputProvider(), &newer);
        }
        // The newer provider empties the slot as it goes; the older one doesn't come back.
        EXPECT_EQ(KorvanNetworking::HostedEventHostPincodeInputProvider(), nullptr);
    }
    // The older provider is destroyed here after its explicit Dispose, and the slot stays empty.
    EXPECT_EQ(KorvanNetworking::HostedEventHostPincodeInputProvider(), nullptr);
}

}  // namespace
}  // namespace korvan::app
