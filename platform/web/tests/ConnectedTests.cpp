// Whether a finished request reached the server: what callers need before sending a request that
// is not safe to repeat a second time.

#include "platform/web/tests/WebTestSupport.h"

namespace korvan::web {
namespace {

// Sends POST requests that fail at different stages and checks Connected afterwards. A refused
// connection leaves it false, so nothing can have been processed; an error status or a time-out
// after connecting leaves it true, and the server may have acted on the body. The result alone
// can't tell these apart, since refusal and time-out are both a ConnectionError.
TEST_F(WebTest, ARefusedConnectionNeverReachedTheServer) {
    auto request = std::make_unique<WebRequest>(LoopbackServer::RefusedUrl("/orders"), "POST",
                                                std::make_unique<UploadHandlerRaw>(std::string_view("{}")));
    Run(*request);
    EXPECT_EQ(request->Result(), WebRequestResult::ConnectionError);
    EXPECT_FALSE(request->Connected());
}

TEST_F(WebTest, AnAnswerOrATimeOutAfterConnectingMayHaveReachedTheServer) {
    server_.On("POST", "/fails").Reply(500, "broken");
    server_.On("POST", "/late").Delay(5s).Reply(200, "too late");

    auto failed = std::make_unique<WebRequest>(server_.Url("/fails"), "POST",
                                               std::make_unique<UploadHandlerRaw>(std::string_view("{}")));
    Run(*failed);
    EXPECT_EQ(failed->Result(), WebRequestResult::ProtocolError);
    EXPECT_TRUE(failed->Connected());

    auto late = std::make_unique<WebRequest>(server_.Url("/late"), "POST",
                                             std::make_unique<UploadHandlerRaw>(std::string_view("{}")));
    // One second against a delay of five, so the time-out strikes after connecting but before an
    // answer.
    late->SetTimeout(1);
    Run(*late);
    EXPECT_EQ(late->Result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(late->ResponseCode(), 0);
    EXPECT_TRUE(late->Connected());
}

}  // namespace
}  // namespace korvan::web
