// Requests that fail or are stopped: time-outs, refusals, HTTP errors, drops, aborts, bad set-up.

#include <cmath>

#include <gmock/gmock.h>

#include "platform/web/tests/WebTestSupport.h"

namespace korvan::web {
namespace {

using ::testing::HasSubstr;

// Puts requests through each way of not succeeding and checks the same few outputs: result,
// status, error text and completion count. Failures of the connection report status 0 even when a
// status line had arrived, while HTTP errors keep their status, headers and body. Completion
// callbacks run only from a stepped frame, so the tests can look at a request between its end and
// its callback. The later tests cover destruction at awkward moments and the set-up rules, which
// are enforced by exceptions before anything is sent.
TEST_F(WebTest, TimeOutIsWholeSecondsRoundedUp) {
    struct Case {
        double setting;
        int seconds;
    };
    // Fractions round up, so 0.5 becomes 1 and 2.1 becomes 3 while 0 stays 0. A setting of 1e12 is
    // beyond the integer range and is held at its maximum.
    for (Case c : {Case{0, 0}, Case{0.5, 1}, Case{1, 1}, Case{2.1, 3}, Case{10, 10}, Case{1e12, INT32_MAX}}) {
        SCOPED_TRACE(c.setting);
        auto request = WebRequest::Get(server_.Url("/"));
        request->SetTimeout(c.setting);
        EXPECT_EQ(request->Timeout(), c.seconds);
    }
    auto request = WebRequest::Get(server_.Url("/"));
    EXPECT_THROW(request->SetTimeout(-1), std::invalid_argument);
    // NaN needs its own case because every ordered comparison with it is false, so a test for
    // negative values alone would let it through.
    EXPECT_THROW(request->SetTimeout(std::nan("")), std::invalid_argument);
}

TEST_F(WebTest, ATimedOutRequestIsAConnectionErrorWithoutStatus) {
    server_.On("GET", "/late").Delay(5s).Reply(200, "too late");
    auto request = WebRequest::Get(server_.Url("/late"));
    request->SetTimeout(0.5);  // one second
    Run(*request);
    EXPECT_EQ(request->Result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(request->ResponseCode(), 0);
    EXPECT_THAT(request->Error(), HasSubstr("timed out"));
    EXPECT_EQ(request->Text(), "");
}

TEST_F(WebTest, ATimeOutDuringTheBodyStillHasNoStatus) {
    // Ten pieces 400 ms apart need about four seconds, so the one-second time-out falls after the
    // status and part of the body were sent.
    server_.On("GET", "/trickle").Reply(200, std::string(100, 'x')).SlowBody(10, 400ms);
    auto request = WebRequest::Get(server_.Url("/trickle"));
    request->SetTimeout(1);
    Run(*request);
    EXPECT_EQ(request->Result(), WebRequestResult::ConnectionError);
    // The 200 that was sent is withdrawn, so a nonzero status never accompanies this time-out.
    EXPECT_EQ(request->ResponseCode(), 0);
}

TEST_F(WebTest, ARefusedConnectionIsAConnectionErrorWithoutStatus) {
    auto request = WebRequest::Get(LoopbackServer::RefusedUrl("/api/v2/spaces"));
    Run(*request);
    EXPECT_EQ(request->Result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(request->ResponseCode(), 0);
    EXPECT_FALSE(request->Error().empty());
}

TEST_F(WebTest, HttpErrorsKeepTheirStatusAndBody) {
    struct Case {
        int status;
        std::string body;
        std::string error;
    };
    // 304 is the case outside the 4xx and 5xx ranges: it too counts as a ProtocolError, and its
    // empty body is no obstacle.
    for (const Case& c : {Case{404, "missing", "HTTP/1.1 404 Not Found"},
                          Case{401, "", "HTTP/1.1 401 Unauthorized"},
                          Case{500, R"({"status":500,"title":"Boom"})", "HTTP/1.1 500 Internal Server Error"},
                          Case{304, "", "HTTP/1.1 304 Not Modified"}}) {
        SCOPED_TRACE(c.status);
        std::string path = "/status/" + std::to_string(c.status);
        server_.On("GET", path).Reply(c.status, c.body, "application/json").Header("X-Reason", "scripted");
        auto request = WebRequest::Get(server_.Url(path));
        Run(*request);
        EXPECT_EQ(request->Result(), WebRequestResult::ProtocolError);
        EXPECT_EQ(request->ResponseCode(), c.status);
        EXPECT_EQ(request->Error(), c.error);
        EXPECT_EQ(request->Text(), c.body);
        EXPECT_EQ(request->GetResponseHeader("X-Reason"), "scripted");
    }
}

TEST_F(WebTest, ADroppedConnectionIsAConnectionErrorWithoutStatus) {
    server_.On("GET", "/gone").Drop();
    // 100 of the announced 1000 bytes are sent, so this connection breaks after the headers, while
    // the other breaks without an answer.
    server_.On("GET", "/cut").Reply(200, std::string(1000, 'x')).DropAfter(100);
    for (const char* path : {"/gone", "/cut"}) {
        SCOPED_TRACE(path);
        auto request = WebRequest::Get(server_.Url(path));
        Run(*request);
        EXPECT_EQ(request->Result(), WebRequestResult::ConnectionError);
        EXPECT_EQ(request->ResponseCode(), 0);
        EXPECT_FALSE(request->Error().empty());
    }
}

TEST_F(WebTest, AbortStopsAtOnceAndCompletesInTheNextFrame) {
    // A hundred single bytes 200 ms apart take about twenty seconds, so the transfer is still
    // running when it is aborted.
    server_.On("GET", "/endless").Reply(200, std::string(100, 'x')).SlowBody(1, 200ms);
    auto request = WebRequest::Get(server_.Url("/endless"));
    auto& operation = request->SendWebRequest();
    int completions = 0;
    operation.OnCompleted([&](WebRequest&) { ++completions; });
    // Makes sure the request has reached the server, so the abort hits a live transfer and not one
    // still waiting to start.
    StepUntil([&] { return server_.Requests().size() == 1; });

    request->Abort();
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->Result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(request->Error(), "Request aborted");
    EXPECT_EQ(request->ResponseCode(), 0);
    // Abort settles the result at once but leaves the callback to the next frame, so the code
    // calling Abort is not re-entered from it.
    EXPECT_EQ(completions, 0);
    frames_.Step();
    EXPECT_EQ(completions, 1);

    request->Abort();  // done already: nothing changes
    frames_.Step();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(request->Error(), "Request aborted");
}

TEST_F(WebTest, AbortBeforeSendingDoesNothing) {
    server_.On("GET", "/later").Reply(200, "fine");
    auto request = WebRequest::Get(server_.Url("/later"));
    request->Abort();
    EXPECT_FALSE(request->IsDone());
    // The earlier abort is not remembered: the request is sent and succeeds as usual.
    Run(*request);
    EXPECT_EQ(request->Text(), "fine");
}

TEST_F(WebTest, DestroyingARequestInFlightRunsNoCallback) {
    server_.On("GET", "/slow").Reply(200, std::string(100, 'x')).SlowBody(1, 100ms);
    server_.On("GET", "/after").Reply(200, "still working");
    bool called = false;
    {
        auto request = WebRequest::Get(server_.Url("/slow"));
        // The flag is declared outside this block, so a callback that wrongly ran after the
        // request's destruction would still have a valid place to write.
        request->SendWebRequest().OnCompleted([&](WebRequest&) { called = true; });
        frames_.Step();
    }
    // Steps several frames after the destruction, as a late completion could only be delivered
    // from one of them.
    for (int i = 0; i < 5; ++i) frames_.Step();
    EXPECT_FALSE(called);

    auto next = WebRequest::Get(server_.Url("/after"));  // the worker carries on
    Run(*next);
    EXPECT_EQ(next->Text(), "still working");
}

TEST_F(WebTest, ARequestDestroyedAsItEndsOnItsOwnLeavesTheWorkerSound) {
    // Destroying a request aborts it; when the transfer ends on its own in that very moment, the
    // worker still holds the abort and must not reach a transfer that is gone.
    server_.On("GET", "/quick").Reply(200, "ok");
    // No frame is stepped in this loop, so each request is destroyed before the main thread has
    // learned of its end.
    for (int i = 0; i < 300; ++i) {
        auto request = WebRequest::Get(server_.Url("/quick"));
        request->SendWebRequest();
        // The pause runs from 50 to 1025 microseconds in 40 steps of 25, so over 300 rounds each
        // offset is tried at least seven times and some should fall close to the end of a
        // transfer.
        std::this_thread::sleep_for(std::chrono::microseconds(50 + (i % 40) * 25));
    }
    auto next = WebRequest::Get(server_.Url("/quick"));
    Run(*next);
    EXPECT_EQ(next->Text(), "ok");
}

TEST_F(WebTest, ACallbackMayDestroyItsRequest) {
    server_.On("GET", "/x").Reply(200, "ok");
    auto request = WebRequest::Get(server_.Url("/x"));
    int calls = 0;
    auto& operation = request->SendWebRequest();
    operation.OnCompleted([&](WebRequest&) {
        ++calls;
        // Destroys the request while its own callbacks are being run. The operation must not be
        // used after this point.
        request.reset();
    });
    operation.OnCompleted([&](WebRequest&) { ++calls; });
    StepUntil([&] { return request == nullptr; });
    EXPECT_EQ(request, nullptr);
    // The second callback belonged to the destroyed request, so it must be skipped; two calls
    // would mean the list was run on after its owner was gone.
    EXPECT_EQ(calls, 1);
}

TEST_F(WebTest, BadSetUpIsRefusedWithAClearError) {
    EXPECT_THROW(WebRequest("", "GET"), std::invalid_argument);
    EXPECT_THROW(WebRequest("not a url", "GET"), std::invalid_argument);
    EXPECT_THROW(WebRequest("ftp://127.0.0.1/x", "GET"), std::invalid_argument);
    EXPECT_THROW(WebRequest(server_.Url("/x"), ""), std::invalid_argument);
    // Spaces and line breaks in a method would let it write its own request line and headers.
    EXPECT_THROW(WebRequest(server_.Url("/x"), "GET /other HTTP/1.1\r\nX:"), std::invalid_argument);

    auto request = WebRequest::Get(server_.Url("/x"));
    EXPECT_THROW(request->SetRequestHeader("X-Injected", "a\r\nEvil: 1"), std::invalid_argument);
    // The length is given explicitly, as a view made from the literal alone would end before the
    // zero byte.
    EXPECT_THROW(request->SetRequestHeader("X-Nul", std::string_view("a\0b", 3)), std::invalid_argument);
    EXPECT_THROW(request->SetRequestHeader("Bad Name", "v"), std::invalid_argument);
    EXPECT_THROW(request->SetRequestHeader("Bad:Name", "v"), std::invalid_argument);
    // A refused header leaves nothing behind, so the same request can still be sent below.
    EXPECT_TRUE(request->RequestHeaders().empty());

    try {
        UploadHandlerFile missing((TempDir() / "nothing.bin").string());
        FAIL() << "a missing upload file was accepted";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), HasSubstr("nothing.bin"));
    }
    EXPECT_THROW(UploadHandlerFile(TempDir().string()), std::runtime_error);  // a folder

    server_.On("GET", "/x").Reply(200);
    request->SendWebRequest();
    // From the first send on, the set-up is frozen. A second send and each of these setters throws
    // instead of changing a transfer that the worker may be using.
    EXPECT_THROW(request->SendWebRequest(), std::logic_error);
    EXPECT_THROW(request->SetRequestHeader("X-Late", "1"), std::logic_error);
    EXPECT_THROW(request->SetTimeout(1), std::logic_error);
    EXPECT_THROW(request->SetDownloadHandler(nullptr), std::logic_error);
    Finish(*request);
    // One recorded request shows that the refused second send never went out.
    EXPECT_EQ(server_.Requests("GET", "/x").size(), 1u);
}

TEST_F(WebTest, SendingNeedsAMainThread) {
    rx::SetMainThread(nullptr);
    auto request = WebRequest::Get(server_.Url("/x"));
    EXPECT_THROW(request->SendWebRequest(), std::logic_error);
    // Put back at once, since this is global state that the fixture and later requests rely on.
    rx::SetMainThread(&frames_);
    // The refusal comes before any traffic, so the server has recorded nothing.
    EXPECT_TRUE(server_.Requests().empty());
}

}  // namespace
}  // namespace korvan::web
