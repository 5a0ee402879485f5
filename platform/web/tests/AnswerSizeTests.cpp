// How much of an answer is kept: the size limit of bodies in memory, the cap on the body of a
// failed answer, file downloads that never pass through memory, and refused redirects.

#include <fstream>

#include <gmock/gmock.h>

#include "platform/web/tests/WebTestSupport.h"

namespace korvan::web {
namespace {

using ::testing::HasSubstr;

// Scripts routes on the loopback server, runs a request against each, then checks the finished
// request's result, error text, status and kept body. Every size is a multiple of this constant,
// so a body and its limit can be compared by their factors. Limits are set before Run, and the
// bodies are chosen well above a bound or exactly on it. Two tests also use the temporary folder:
// one as the target of a download, one for a file that a redirect must not reach.
constexpr size_t kKiB = 1024;

TEST_F(WebTest, AnAnswerOverTheLimitFailsNamingTheLimitAndKeepsNoBody) {
    struct Case {
        std::string name;
        std::function<void(LoopbackServer::Route&)> script;
    };
    // Announced up front, arriving in pieces past the limit, and without any end at all.
    for (const Case& c : {
             // The first two bodies are 300 KiB against a limit of 100 KiB; the third has no
             // length to compare, so it can only be stopped by counting what arrives.
             Case{"announced", [](auto& route) { route.Reply(200, std::string(300 * kKiB, 'a')); }},
             Case{"trickled", [](auto& route) { route.Reply(200, std::string(300 * kKiB, 'b')).SlowBody(64 * kKiB, 1ms); }},
             Case{"endless", [](auto& route) { route.Reply(200).EndlessBody(); }},
         }) {
        SCOPED_TRACE(c.name);
        c.script(server_.On("GET", "/" + c.name));
        auto request = WebRequest::Get(server_.Url("/" + c.name));
        // 100 * 1024 gives the 102400 that the error text has to name.
        request->SetMaxResponseBytes(100 * kKiB);
        // Bounds the endless case: if the limit did not stop it, the request would time out after
        // ten seconds instead of holding up the run.
        request->SetTimeout(10);
        Run(*request);
        EXPECT_EQ(request->Result(), WebRequestResult::DataProcessingError);
        EXPECT_THAT(request->Error(), HasSubstr("limit of 102400 bytes"));
        // The status survives this failure, whereas a time-out or a dropped connection reports 0.
        EXPECT_EQ(request->ResponseCode(), 200);
        EXPECT_TRUE(request->Text().empty());
    }
}

TEST_F(WebTest, AnAnswerUpToTheLimitIsKeptWhole) {
    const std::string body(100 * kKiB, 'z');
    server_.On("GET", "/exact").Reply(200, body).SlowBody(16 * kKiB, 1ms);
    auto request = WebRequest::Get(server_.Url("/exact"));
    // The limit is inclusive. The body of 102400 bytes comes in pieces of 16384, so six full
    // pieces and one of 4096 end exactly on it.
    request->SetMaxResponseBytes(static_cast<int64_t>(body.size()));
    Run(*request);
    EXPECT_EQ(request->Result(), WebRequestResult::Success) << request->Error();
    EXPECT_EQ(request->Text(), body);
    EXPECT_THROW(WebRequest::Get(server_.Url("/"))->SetMaxResponseBytes(-1), std::invalid_argument);
}

TEST_F(WebTest, AFailedAnswerKeepsOnlyTheStartOfItsBody) {
    // An error page far larger than any error record, and a body cut off by a dropped connection.
    const std::string page = "<html>" + std::string(1024 * kKiB, 'e');
    server_.On("GET", "/error").Reply(500, page, "text/html");
    // 512 KiB arrive before the drop, eight times the 64 KiB checked below, so there is a real
    // surplus to discard.
    server_.On("GET", "/cut").Reply(200, std::string(1024 * kKiB, 'c')).DropAfter(512 * kKiB);
    for (const char* path : {"/error", "/cut"}) {
        SCOPED_TRACE(path);
        auto request = WebRequest::Get(server_.Url(path));
        Run(*request);
        EXPECT_NE(request->Result(), WebRequestResult::Success);
        EXPECT_LE(request->Text().size(), 64 * kKiB);
        if (std::string(path) == "/error") {
            EXPECT_EQ(request->ResponseCode(), 500);
            // Compares with a prefix as long as the kept text, so the exact cap is left open:
            // whatever lies between 4 and 64 KiB passes if it is the unaltered start.
            EXPECT_EQ(request->Text(), page.substr(0, request->Text().size()));
            EXPECT_GE(request->Text().size(), 4 * kKiB);  // room for an error record
        }
    }
}

TEST_F(WebTest, AFileDownloadIsNotBoundByTheMemoryLimit) {
    const std::string body(512 * kKiB, 'f');
    server_.On("GET", "/asset").Reply(200, body, "application/octet-stream").SlowBody(64 * kKiB, 1ms);
    const auto path = TempDir() / "asset.bin";
    auto request = std::make_unique<WebRequest>(server_.Url("/asset"), "GET", nullptr,
                                                std::make_unique<DownloadHandlerFile>(path.string()));
    // An eighth of the body. If the limit counted bytes bound for a file, this would end as a
    // DataProcessingError.
    request->SetMaxResponseBytes(64 * kKiB);
    Run(*request);
    EXPECT_EQ(request->Result(), WebRequestResult::Success) << request->Error();
    EXPECT_TRUE(request->Data().empty());
    std::ifstream file(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), body);
}

TEST_F(WebTest, ARedirectToARefusedSchemeIsAProtocolErrorNamingTheRefusal) {
    const auto secret = TempDir() / "secret.txt";
    // The temporary stream is closed at the end of this statement, so the text is on disk before a
    // request could follow the redirect to it.
    std::ofstream(secret) << "do not leak";
    server_.On("GET", "/evil").Redirect("file://" + secret.string());
    server_.On("GET", "/fine").Redirect("/landed");
    server_.On("GET", "/landed").Reply(200, "ok");

    auto refused = WebRequest::Get(server_.Url("/evil"));
    Run(*refused);
    EXPECT_EQ(refused->Result(), WebRequestResult::ProtocolError);
    EXPECT_EQ(refused->Error(), "Redirect to a refused scheme file");
    EXPECT_TRUE(refused->RedirectRefused());
    // The redirect itself stays the answer, so its own status is reported.
    EXPECT_EQ(refused->ResponseCode(), 302);
    EXPECT_TRUE(refused->Connected());
    EXPECT_THAT(refused->Text(), ::testing::Not(HasSubstr("do not leak")));

    auto followed = WebRequest::Get(server_.Url("/fine"));
    Run(*followed);
    EXPECT_EQ(followed->Result(), WebRequestResult::Success);
    EXPECT_FALSE(followed->RedirectRefused());
}

}  // namespace
}  // namespace korvan::web
