// The diagnostic log of failed requests keeps secrets out.

#include <gmock/gmock.h>

#include "backend/http/RequestLog.h"
#include "backend/tests/http/BackendTestSupport.h"
#include "platform/web/WebRequest.h"

namespace korvan::backendtests {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

using RequestLogTest = BackendTest;

// A real POST that fails with 500 carries secrets in its query, request headers and response body,
// and the formatted text is searched both for what must vanish and for what must stay readable.
// The request has to be finished before it is formatted, because status, result and response
// headers come from the answer. The masking helpers are then given literal inputs that pin where a
// secret value begins and ends.
TEST_F(RequestLogTest, AFailedRequestIsDescribedWithoutItsSecrets) {
    server_.On("POST", "/Account/RefreshToken")
        .Reply(500, R"({"access_token":"access-secret","refresh_token" : "refresh-secret","note":"kept"})",
               "application/json")
        .Header("X-Trace", "abc");
    auto request = web::WebRequest::PostEmptyForm(server_.Url("/Account/RefreshToken?refreshToken=refresh-secret&x=1"));
    request->SetRequestHeader("Authorization", "Bearer access-secret");
    request->SetRequestHeader("pincode", "4711");
    request->SetRequestHeader("Password", "hunter2");
    request->SetRequestHeader("accept-language", "de");
    request->SendWebRequest();
    ASSERT_TRUE(RunUntil([&] { return request->IsDone(); }));

    const std::string text = FormatWebRequestError("post", *request);
    for (const char* secret : {"access-secret", "refresh-secret", "4711", "hunter2"})
        EXPECT_THAT(text, Not(HasSubstr(secret)));
    EXPECT_THAT(text, HasSubstr("api.post(" + server_.Url("/Account/RefreshToken?refreshToken=***&x=1") + ") error: "));
    EXPECT_THAT(text, HasSubstr("\n- response code: 500\n- method: POST\n- result: ProtocolError\n"));
    // The space before the colon survives from the reply, which shows that the value is replaced
    // in place and the JSON is not written anew.
    EXPECT_THAT(text, HasSubstr(R"("refresh_token" : "***")"));
    EXPECT_THAT(text, HasSubstr(R"("note":"kept")"));
    EXPECT_THAT(text, HasSubstr("\t- Authorization: ***"));
    EXPECT_THAT(text, HasSubstr("\t- pincode: ***"));
    EXPECT_THAT(text, HasSubstr("\t- Password: ***"));
    EXPECT_THAT(text, HasSubstr("\t- accept-language: de"));
    EXPECT_THAT(text, HasSubstr("\t- X-Trace: abc"));
}

TEST(RequestLogMasking, OnlyTheSecretPartsChange) {
    // The masked value runs up to the next "&" or "#", so the fragment is kept, and the parameter
    // name matches in lower case too.
    EXPECT_EQ(MaskedUrl("https://h/a?refreshtoken=s%20x#frag"), "https://h/a?refreshtoken=***#frag");
    EXPECT_EQ(MaskedUrl("https://h/a?email=a%40b&token=t"), "https://h/a?email=a%40b&token=t");
    EXPECT_EQ(MaskedUrl("https://h/a"), "https://h/a");
    EXPECT_EQ(MaskedHeaderValue("AUTHORIZATION", "Bearer x"), "***");
    EXPECT_EQ(MaskedHeaderValue("Accept", "text/json"), "text/json");
    // The escaped quote belongs to the value. Ending at it would leave the tail of the secret, b,
    // in the log.
    EXPECT_EQ(MaskedBodyText(R"({"accessToken":"a\"b","x":"y"})"), R"({"accessToken":"***","x":"y"})");
}

}  // namespace
}  // namespace korvan::backendtests
