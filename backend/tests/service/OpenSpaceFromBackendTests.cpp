// What `korvan open --uuid ID --backend URL [--pincode CODE]` takes from the backend layer: its
// arguments and the one-line description of each failure kind. The fetch itself runs through
// KorvanSDK and is tested with the program.

#include <gmock/gmock.h>

#include "backend/http/KorvanBackendException.h"
#include "backend/http/NoInternetConnectionException.h"
#include "backend/http/UnauthorizedAccessException.h"
#include "backend/service/OpenSpaceFromBackend.h"

namespace korvan {
namespace {

using ::testing::HasSubstr;

// The lower-case form that Guid::ToString returns; the first case below passes the same id in
// upper case.
const std::string kUuid = "6f1c2b9e-0d4a-4c57-9a61-2f3e8b7d5c10";

TEST(OpenSpaceFromBackendArguments, ReadTheUuidTheBackendAndThePincode) {
    auto options = ParseOpenSpaceFromBackendArguments(
        {"--uuid", "6F1C2B9E-0D4A-4C57-9A61-2F3E8B7D5C10", "--backend", "http://127.0.0.1:9/api/v2/", "--pincode", "1234"});
    ASSERT_TRUE(options);
    EXPECT_EQ(options->SpaceUuid.ToString(), kUuid);
    EXPECT_EQ(options->BackendUrl, "http://127.0.0.1:9/api/v2");
    EXPECT_EQ(options->Pincode, std::optional<std::string>("1234"));

    // With neither --uuid nor --backend the result is empty rather than an exception, which lets
    // the caller go on to the other form of the command.
    EXPECT_FALSE(ParseOpenSpaceFromBackendArguments({"space.json", "--json"}));  // the file form
    // The options may come in any place among other flags, and the pincode may be missing.
    EXPECT_TRUE(ParseOpenSpaceFromBackendArguments({"--json", "--uuid", kUuid, "--backend", "http://h"}));

    // Once --uuid is present, mistakes throw instead of giving an empty result: a malformed id, a
    // missing or empty backend, and an option at the end without its value.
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

// Builds a refusal by hand, with just the two fields that the description uses.
KorvanBackendException Refusal(HttpStatusCode status, std::string title) {
    KorvanBackendException refusal;
    refusal.StatusCode = status;
    refusal.Title = std::move(title);
    return refusal;
}

TEST(DescribeBackendFailure, SaysWhatWentWrongByFailureKind) {
    // The title is added in brackets and left out when empty, as the 404 case shows. The pincode
    // hint belongs to 403 alone.
    const std::vector<std::pair<std::exception_ptr, std::string>> cases = {
        {std::make_exception_ptr(Refusal(HttpStatusCode::Forbidden, "Forbidden")),
         "the server refused the space: 403 Forbidden (Forbidden); a protected space needs --pincode CODE"},
        {std::make_exception_ptr(Refusal(HttpStatusCode::NotFound, "")), "the server refused the space: 404 NotFound"},
        {std::make_exception_ptr(UnauthorizedAccessException()), "not authorised: the backend wants an access token"},
        {std::make_exception_ptr(NoInternetConnectionException()), "no connection to the backend"},
    };
    for (const auto& [error, text] : cases) EXPECT_EQ(DescribeBackendFailure(error), text);
    // An exception of no known kind still passes its own message on; the wording around it is left
    // open.
    EXPECT_THAT(DescribeBackendFailure(std::make_exception_ptr(std::runtime_error("bad record"))), HasSubstr("bad record"));
}

}  // namespace
}  // namespace korvan
