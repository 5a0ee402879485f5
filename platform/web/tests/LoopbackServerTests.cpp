// The loopback server's own scripting and recording, as later backend tests rely on it.

#include <gmock/gmock.h>

#include "platform/web/UrlEscape.h"
#include "platform/web/tests/WebTestSupport.h"

namespace korvan::web {
namespace {

// Drives the loopback server with real requests and checks both sides: what the client receives
// from a scripted route and what the server recorded. Scripts for the same method and path queue
// up; here 500 is served twice, then 200 for the third and every later request of the loop. Other
// tests wait on or count these recordings, so unmatched requests must appear in them too.
TEST_F(WebTest, ScriptsServeInTurnAndTheLastOneStays) {
    server_.On("POST", "/retry").Reply(500, "<html>busy</html>").Times(2);
    server_.On("POST", "/retry").Reply(200, "done");
    std::vector<long> statuses;
    for (int i = 0; i < 4; ++i) {
        auto request = WebRequest::PostEmptyForm(server_.Url("/retry"));
        Run(*request);
        statuses.push_back(request->ResponseCode());
    }
    EXPECT_EQ(statuses, (std::vector<long>{500, 500, 200, 200}));
    EXPECT_EQ(server_.Requests("POST", "/retry").size(), 4u);
}

TEST_F(WebTest, UnknownRoutesAnswer404AndHeadFallsBackToGet) {
    server_.On("GET", "/known").Reply(200, "body").Header("X-Kind", "known");
    auto unknown = WebRequest::Get(server_.Url("/unknown"));
    Run(*unknown);
    EXPECT_EQ(unknown->ResponseCode(), 404);
    EXPECT_EQ(unknown->Text(), "no route for GET /unknown");

    // Only GET is scripted for this path, so the status and header must come from that script.
    auto head = WebRequest::Head(server_.Url("/known"));
    Run(*head);
    EXPECT_EQ(head->ResponseCode(), 200);
    EXPECT_EQ(head->GetResponseHeader("X-Kind"), "known");
    // Both requests count, including the one that found no route.
    EXPECT_EQ(server_.Requests().size(), 2u);
}

TEST_F(WebTest, RequestsAreRecordedWithQueryAndHeaders) {
    server_.On("GET", "/Heatmap/Data").Handle([](const RecordedRequest& request, LoopbackReply& reply) {
        reply.Body = request.Header("accept-language").value_or("none");
    });
    std::string query = "?spaceId=" + EscapeQueryValue("a b&c") + "&startdate=2024-01-01";
    auto request = WebRequest::Get(server_.Url("/Heatmap/Data") + query);
    request->SetRequestHeader("Accept-Language", "de");
    Run(*request);
    EXPECT_EQ(request->Text(), "de");

    auto received = server_.Requests("GET", "/Heatmap/Data");
    ASSERT_EQ(received.size(), 1u);
    // The query is recorded as sent, without its question mark and still escaped: "a b&c" stays
    // "a+b%26c".
    EXPECT_EQ(received[0].Query, "spaceId=a+b%26c&startdate=2024-01-01");
    EXPECT_EQ(received[0].Target, "/Heatmap/Data" + query);
    EXPECT_EQ(received[0].Param("startdate"), "2024-01-01");
    // Header names are matched without regard to case; the client sent "Accept-Language".
    EXPECT_EQ(received[0].Header("ACCEPT-LANGUAGE"), "de");
    EXPECT_FALSE(received[0].Header("REMOTE_ADDR").has_value());
}

TEST_F(WebTest, StoppingCutsDelaysShort) {
    server_.On("GET", "/forever").Delay(std::chrono::hours(1));
    auto request = WebRequest::Get(server_.Url("/forever"));
    request->SendWebRequest();
    // Waits for the recording, so that Stop meets a request already being handled, with an hour of
    // delay ahead of it.
    StepUntil([&] { return server_.Requests().size() == 1; });
    server_.Stop();  // would hang here if the delay ran to its end
    Finish(*request);
    EXPECT_EQ(request->Result(), WebRequestResult::ConnectionError);
}

}  // namespace
}  // namespace korvan::web
