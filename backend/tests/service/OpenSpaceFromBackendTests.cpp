// `korvan open --uuid ID --backend URL [--pincode CODE]` below the program: its arguments, and the
// load through the backend core against a loopback server.

#include <gmock/gmock.h>

#include "backend/service/OpenSpaceFromBackend.h"
#include "backend/tests/http/BackendTestSupport.h"
#include "backend/tests/pincodes/PincodeTestSupport.h"

namespace korvan::backendtests {
namespace {

using ::testing::HasSubstr;

const std::string kUuid = "6f1c2b9e-0d4a-4c57-9a61-2f3e8b7d5c10";

TEST(OpenSpaceFromBackendArguments, ReadTheUuidTheBackendAndThePincode) {
    auto options = ParseOpenSpaceFromBackendArguments(
        {"--uuid", "6F1C2B9E-0D4A-4C57-9A61-2F3E8B7D5C10", "--backend", "http://127.0.0.1:9/api/v2/", "--pincode", "1234"});
    ASSERT_TRUE(options);
    EXPECT_EQ(options->SpaceUuid.ToString(), kUuid);
    EXPECT_EQ(options->BackendUrl, "http://127.0.0.1:9/api/v2");
    EXPECT_EQ(options->Pincode, std::optional<std::string>("1234"));

    EXPECT_FALSE(ParseOpenSpaceFromBackendArguments({"space.json", "--json"}));  // the file form
    EXPECT_TRUE(ParseOpenSpaceFromBackendArguments({"--json", "--uuid", kUuid, "--backend", "http://h"}));

    for (const auto& wrong : std::vector<std::vector<std::string>>{
             {"--uuid", "not-a-uuid", "--backend", "http://h"},
             {"--uuid", kUuid},
             {"--uuid", kUuid, "--backend", ""},
             {"--uuid", kUuid, "--backend"},
             {"--uuid", kUuid, "--backend", "http://h", "--pincode"},
         }) {
        EXPECT_THROW(ParseOpenSpaceFromBackendArguments(wrong), std::invalid_argument) << ::testing::PrintToString(wrong);
    }
}

class OpenSpaceFromBackendTest : public BackendTest {
protected:
    OpenSpaceFromBackendResult Open(const std::vector<std::string>& extra) {
        std::vector<std::string> arguments = {"--uuid", kUuid, "--backend", server_.Url("/api/v2")};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return LoadSpaceFromBackend(runtime_.Runtime(), *ParseOpenSpaceFromBackendArguments(arguments));
    }
};

TEST_F(OpenSpaceFromBackendTest, LoadsAProtectedSpaceWithTheGivenPincode) {
    ServeProtectedSpace(server_, kUuid, "1234");
    auto result = Open({"--pincode", "1234"});
    ASSERT_TRUE(result.Space) << DescribeBackendFailure(result.Error);
    EXPECT_EQ(result.Space->Uuid.ToString(), kUuid);
    EXPECT_EQ(result.Space->Title, "Protected");
    EXPECT_EQ(server_.Requests().size(), 2u);
}

TEST_F(OpenSpaceFromBackendTest, FailuresSayWhatWentWrong) {
    ServeProtectedSpace(server_, kUuid, "1234");
    auto refused = Open({});
    EXPECT_FALSE(refused.Space);
    EXPECT_EQ(DescribeBackendFailure(refused.Error),
              "the server refused the space: 403 Forbidden (Forbidden); a protected space needs --pincode CODE");

    auto wrong = Open({"--pincode", "0000"});
    EXPECT_THAT(DescribeBackendFailure(wrong.Error), HasSubstr("403 Forbidden"));

    auto options = *ParseOpenSpaceFromBackendArguments({"--uuid", kUuid, "--backend", LoopbackServer::RefusedUrl("/api/v2")});
    auto offline = LoadSpaceFromBackend(runtime_.Runtime(), options);
    EXPECT_EQ(DescribeBackendFailure(offline.Error), "no connection to the backend");

    const std::string gone = "0b8e5a47-7c1d-4f2e-8d3b-9a6c5e4f3a21";
    server_.On("GET", "/api/v2/Space/" + gone).Reply(404, "<html>gone</html>");
    auto missing = LoadSpaceFromBackend(
        runtime_.Runtime(), *ParseOpenSpaceFromBackendArguments({"--uuid", gone, "--backend", server_.Url("/api/v2")}));
    EXPECT_THAT(DescribeBackendFailure(missing.Error), HasSubstr("HTTP error 404"));
}

}  // namespace
}  // namespace korvan::backendtests
