// Requests that succeed: methods, bodies, headers, redirects, progress, completion, file URLs.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <random>

#include <gmock/gmock.h>

#include "platform/engine/Log.h"
#include "platform/web/tests/WebTestSupport.h"

namespace korvan::web {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// The seed is fixed, so a given size yields the same bytes on every run and a failing comparison
// can be reproduced. Each byte is the low eight bits of one draw.
Bytes RandomBytes(size_t size) {
    std::mt19937 random(42);
    Bytes data(size);
    for (auto& byte : data) byte = static_cast<uint8_t>(random());
    return data;
}

// Built from the iterator range, not from a pointer, so zero bytes are kept and the result can be
// compared with a recorded body of binary data.
std::string AsString(const Bytes& data) { return std::string(data.begin(), data.end()); }

// The stream is a temporary that closes at the end of the statement, so the content is written out
// before a request opens the file. Binary mode keeps line ends as given.
void WriteFile(const std::filesystem::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

// Accepts one connection, keeps the raw request head and answers with a fixed raw response, so
// that header order can be seen on the wire in both directions.
class RawHttpPeer {
public:
    // Port 0 lets the kernel pick a free port, which getsockname then reads back for Url(). The
    // socket already listens before the thread starts, so a client may connect before Serve
    // reaches accept.
    explicit RawHttpPeer(std::string response) : response_(std::move(response)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 1) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("raw peer: no socket");
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    // The order matters: shutdown wakes a Serve that no client ever reached, join waits for it to
    // leave, and only then is the descriptor closed, since Serve still uses it.
    ~RawHttpPeer() {
        ::shutdown(listener_, SHUT_RDWR);  // ends a pending accept
        if (thread_.joinable()) thread_.join();
        ::close(listener_);
    }

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/raw"; }
    // The request head as received; waits for the one exchange to end.
    std::string Head() {
        // Joining also makes it correct to read head_ without a lock, because Serve writes it on
        // the other thread. The joinable check lets Head be called again and lets the destructor
        // follow it.
        if (thread_.joinable()) thread_.join();
        return head_;
    }

private:
    // Runs on thread_ and serves a single connection. A failed accept, as after the destructor's
    // shutdown, leaves head_ empty.
    void Serve() {
        int connection = ::accept(listener_, nullptr, nullptr);
        if (connection < 0) return;
        char buffer[4096];
        // The blank line that ends the head may be split between two reads, so the search runs
        // over everything gathered so far and not just the latest piece. A peer that closes early
        // ends the loop too.
        while (head_.find("\r\n\r\n") == std::string::npos) {
            ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            head_.append(buffer, static_cast<size_t>(n));
        }
        ::send(connection, response_.data(), response_.size(), MSG_NOSIGNAL);
        ::close(connection);
    }

    std::string response_;
    std::string head_;
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
};

TEST_F(WebTest, EveryMethodReachesTheServerAsGiven) {
    // All seven methods share one path, and the server's records are fetched by method and path,
    // so each turn sees just its own request.
    for (std::string method : {"GET", "POST", "PUT", "PATCH", "DELETE", "OPTIONS", "HEAD"}) {
        SCOPED_TRACE(method);
        server_.On(method, "/m").Reply(200, "answer");
        WebRequest request(server_.Url("/m"), method, nullptr, std::make_unique<DownloadHandlerBuffer>());
        Run(request);
        EXPECT_EQ(request.Result(), WebRequestResult::Success);
        EXPECT_EQ(request.ResponseCode(), 200);
        EXPECT_EQ(request.Error(), "");
        // An HTTP answer to HEAD carries no body, so the text must stay empty although the route
        // is set up with one.
        EXPECT_EQ(request.Text(), method == "HEAD" ? "" : "answer");
        auto received = server_.Requests(method, "/m");
        // Exactly one record also shows that nothing was sent twice. It is an ASSERT because the
        // next line indexes the vector.
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].Body, "");
    }
}

// The server does answer with a body here. Without a download handler there is nowhere to keep it,
// and Text() must give an empty string despite the null handler.
TEST_F(WebTest, DeleteHasNoDownloadHandlerAndDeliversEmptyText) {
    server_.On("DELETE", "/item").Reply(200, "{\"deleted\":true}");
    auto request = WebRequest::Delete(server_.Url("/item"));
    Run(*request);
    EXPECT_EQ(request->Result(), WebRequestResult::Success);
    EXPECT_EQ(request->GetDownloadHandler(), nullptr);
    EXPECT_EQ(request->Text(), "");
    EXPECT_EQ(server_.Requests("DELETE", "/item").size(), 1u);
}

TEST_F(WebTest, RawTextAndFileBodiesArriveByteForByte) {
    Bytes binary = RandomBytes(300 * 1024);  // large enough to need many reads
    // A leading zero byte would cut the body to nothing if any step treated it as a C string.
    binary[0] = 0;
    auto file = TempDir() / "body.bin";
    WriteFile(file, AsString(binary));

    struct Case {
        const char* name;
        std::string method;
        // A factory and not a handler: the cases are copied out of an initializer list, which a
        // unique_ptr does not allow, and the request takes ownership of the handler it is given.
        std::function<std::unique_ptr<UploadHandler>()> body;
        std::string expected;
    };
    std::vector<Case> cases = {
        {"bytes", "PUT", [&] { return std::make_unique<UploadHandlerRaw>(binary); }, AsString(binary)},
        {"text", "POST", [] { return std::make_unique<UploadHandlerRaw>(std::string_view("abc")); }, "abc"},
        {"empty array", "PATCH", [] { return std::make_unique<UploadHandlerRaw>(Bytes{}); }, ""},
        {"file", "POST", [&] { return std::make_unique<UploadHandlerFile>(file.string()); }, AsString(binary)},
        {"file by PUT", "PUT", [&] { return std::make_unique<UploadHandlerFile>(file.string()); }, AsString(binary)},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case's index makes the path unique, for instance /body/3 for "file". Both "text" and
        // "file" use POST, so on a shared path the count of one request below would fail.
        std::string path = std::string("/body/") + std::to_string(&c - cases.data());
        server_.On(c.method, path).Reply(201, "stored");
        WebRequest request(server_.Url(path), c.method, c.body(), std::make_unique<DownloadHandlerBuffer>());
        Run(request);
        EXPECT_EQ(request.Result(), WebRequestResult::Success) << request.Error();
        EXPECT_EQ(request.Text(), "stored");
        auto received = server_.Requests(c.method, path);
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].Body.size(), c.expected.size());
        // Compared inside EXPECT_TRUE so that a mismatch does not print two bodies of 300 KB; the
        // size check before it gives the first hint.
        EXPECT_TRUE(received[0].Body == c.expected);
        // The empty array must still announce a length of 0. A missing header turns into "none"
        // and fails with a readable message.
        EXPECT_EQ(received[0].Header("Content-Length").value_or("none"), std::to_string(c.expected.size()));
        // HTTP clients may announce a large body with "Expect: 100-continue" and wait for the
        // server's consent; these requests must go out without it.
        EXPECT_FALSE(received[0].Header("Expect").has_value());
        // No content type unless the caller or the handler names one.
        EXPECT_FALSE(received[0].Header("Content-Type").has_value());
    }
}

TEST_F(WebTest, CallersContentTypeWinsOverTheHandlers) {
    server_.On("POST", "/json").Reply(200);
    auto body = std::make_unique<UploadHandlerRaw>(std::string_view("{}"));
    // Has to be set before the handler is moved into the request, since `body` is null afterwards.
    body->SetContentType("text/plain");
    WebRequest request(server_.Url("/json"), "POST", std::move(body));
    request.SetRequestHeader("Content-Type", "application/json");
    Run(request);
    auto received = server_.Requests("POST", "/json");
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].Header("Content-Type"), "application/json");
}

// Unlike the empty raw body above, which names no content type, the empty form must still declare
// itself as url-encoded.
TEST_F(WebTest, EmptyFormPostSendsAnEmptyUrlEncodedBody) {
    server_.On("POST", "/form").Reply(200, "ok");
    auto request = WebRequest::PostEmptyForm(server_.Url("/form"));
    Run(*request);
    EXPECT_EQ(request->Text(), "ok");
    auto received = server_.Requests("POST", "/form");
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].Body, "");
    EXPECT_EQ(received[0].Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(received[0].Header("Content-Length"), "0");
}

// The server can only split the body into three parts if the boundary in the header matches the
// one in the body, so the part count checks both together.
TEST_F(WebTest, MultipartPostCarriesFieldsAndFilesWithItsBoundary) {
    server_.On("POST", "/Profile/UploadAvatar").Reply(200, "{}");
    Bytes image = RandomBytes(5000);
    auto request = WebRequest::PostMultipart(
        server_.Url("/Profile/UploadAvatar"),
        {MultipartFormSection::Field("model", "whisper-1"),
         MultipartFormSection::File("file", image, "avatar.png", "image/png"),
         MultipartFormSection::File("raw", Bytes{1, 2, 3}, "blob.bin")});
    Run(*request);
    EXPECT_EQ(request->Result(), WebRequestResult::Success) << request->Error();

    auto received = server_.Requests("POST", "/Profile/UploadAvatar");
    ASSERT_EQ(received.size(), 1u);
    EXPECT_THAT(received[0].Header("Content-Type").value_or(""), StartsWith("multipart/form-data; boundary="));
    ASSERT_EQ(received[0].Parts.size(), 3u);
    const RecordedPart* model = received[0].Part("model");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->Content, "whisper-1");
    // A plain field has no file name, which is what tells it apart from an uploaded file.
    EXPECT_EQ(model->FileName, "");
    const RecordedPart* file = received[0].Part("file");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->FileName, "avatar.png");
    EXPECT_EQ(file->ContentType, "image/png");
    EXPECT_TRUE(file->Content == AsString(image));
    const RecordedPart* raw = received[0].Part("raw");
    ASSERT_NE(raw, nullptr);
    // This section was built without a content type, so the default for binary data is expected.
    EXPECT_EQ(raw->ContentType, "application/octet-stream");
    EXPECT_EQ(raw->Content, std::string("\x01\x02\x03"));
}

TEST_F(WebTest, HeadersTravelInOrderBothWays) {
    // Neither the answer's headers nor the request's are in alphabetical order, so a sorted
    // container on either path would fail the test. The peer closes after its single answer, hence
    // "Connection: close".
    RawHttpPeer peer(
        "HTTP/1.1 200 OK\r\nZ-Last: 1\r\nA-First: 2\r\nM-Middle: 3\r\nSet-Cookie: a=1\r\n"
        "Set-Cookie: b=2\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
    auto request = WebRequest::Get(peer.Url());
    request->SetRequestHeader("X-Second", "b");
    request->SetRequestHeader("X-First", "a");
    request->SetRequestHeader("Authorization", "Bearer token");
    request->SetRequestHeader("x-second", "replaced");  // same header, any case: replaced in place
    request->SetRequestHeader("X-Empty", "");
    Run(*request);
    ASSERT_EQ(request->Result(), WebRequestResult::Success) << request->Error();

    std::string head = peer.Head();
    auto second = head.find("X-Second: replaced\r\n");
    auto first = head.find("X-First: a\r\n");
    auto authorization = head.find("Authorization: Bearer token\r\n");
    // Presence is asserted before order, because npos is the largest size_t: a missing header
    // would otherwise pass as the later one in EXPECT_LT.
    ASSERT_NE(second, std::string::npos) << head;
    ASSERT_NE(first, std::string::npos) << head;
    ASSERT_NE(authorization, std::string::npos) << head;
    // The replacement keeps both the place and the spelling of the first call: "X-Second" still
    // leads, now with the value "replaced".
    EXPECT_LT(second, first);
    EXPECT_LT(first, authorization);
    // A header set to an empty value is sent, not dropped. Only the name and colon are checked, so
    // a space after the colon makes no difference.
    EXPECT_THAT(head, HasSubstr("X-Empty:"));
    EXPECT_THAT(head, ::testing::Not(HasSubstr("x-second")));

    // The list keeps repeated headers as separate entries, whereas the lookup by name further down
    // ignores case and joins them: "a=1, b=2".
    HeaderList expected = {{"Z-Last", "1"},           {"A-First", "2"},          {"M-Middle", "3"},
                           {"Set-Cookie", "a=1"},     {"Set-Cookie", "b=2"},     {"Content-Length", "2"},
                           {"Connection", "close"}};
    EXPECT_EQ(request->ResponseHeaders(), expected);
    EXPECT_EQ(request->GetResponseHeader("a-first"), "2");
    EXPECT_EQ(request->GetResponseHeader("SET-COOKIE"), "a=1, b=2");
    EXPECT_FALSE(request->GetResponseHeader("X-Missing").has_value());
}

TEST_F(WebTest, UserAgentIsTheEnginesUnlessOverridden) {
    server_.On("GET", "/ua").Reply(200);
    auto plain = WebRequest::Get(server_.Url("/ua"));
    Run(*plain);
    auto overridden = WebRequest::Get(server_.Url("/ua"));
    // The lower-case name must still replace the engine's own header, so the match cannot depend
    // on case.
    overridden->SetRequestHeader("user-agent", "unknown");
    Run(*overridden);

    auto received = server_.Requests("GET", "/ua");
    ASSERT_EQ(received.size(), 2u);
    EXPECT_THAT(received[0].Header("User-Agent").value_or(""), StartsWith("Korvan/"));
    EXPECT_EQ(received[1].Header("User-Agent"), "unknown");
}

TEST_F(WebTest, RedirectsAreFollowedAndTheFinalAddressKept) {
    // The two hops differ on purpose: the first target is a bare path that must be resolved
    // against the server, the second is a full address with a query, sent with 301.
    server_.On("GET", "/short").Redirect("/middle").Header("X-Hop", "1");
    server_.On("GET", "/middle").Redirect(server_.Url("/final?x=1"), 301);
    server_.On("GET", "/final").Reply(200, "landed").Header("X-Final", "yes");
    auto request = WebRequest::Get(server_.Url("/short"));
    Run(*request);
    EXPECT_EQ(request->Result(), WebRequestResult::Success);
    EXPECT_EQ(request->ResponseCode(), 200);
    EXPECT_EQ(request->Text(), "landed");
    // Url() stays what the caller asked for, while FinalUrl() moves with the redirects and keeps
    // the query.
    EXPECT_EQ(request->Url(), server_.Url("/short"));
    EXPECT_EQ(request->FinalUrl(), server_.Url("/final?x=1"));
    EXPECT_EQ(request->GetResponseHeader("X-Final"), "yes");
    EXPECT_FALSE(request->GetResponseHeader("X-Hop").has_value());  // only the final answer's
}

// A file URL given by the caller is read, as the last test shows; one that a server hands out in a
// redirect must not be.
TEST_F(WebTest, ARedirectToALocalFileIsRefused) {
    auto secret = TempDir() / "secret.txt";
    WriteFile(secret, "do not leak");
    server_.On("GET", "/evil").Redirect("file://" + secret.string());
    auto request = WebRequest::Get(server_.Url("/evil"));
    Run(*request);
    // Just the absence of success is required, without fixing which kind of failure is reported.
    // The text is checked as well, so that no file content slips through beside an error.
    EXPECT_NE(request->Result(), WebRequestResult::Success);
    EXPECT_EQ(request->Text().find("do not leak"), std::string::npos);
}

TEST_F(WebTest, DownloadProgressIsSampledOncePerFrameAndEndsAtOne) {
    server_.On("GET", "/slow").Reply(200, std::string(4000, 'x')).SlowBody(1000, 60ms);
    auto request = WebRequest::Get(server_.Url("/slow"));
    auto& operation = request->SendWebRequest();
    // No frame has run since sending, so the sampled value is still at its start.
    EXPECT_EQ(operation.Progress(), 0.0f);

    std::vector<float> seen;
    // The predicate runs once before each Step, so `seen` gets one value per frame, including the
    // one read when the operation is done.
    StepUntil([&] {
        float before = operation.Progress();
        std::this_thread::sleep_for(2ms);  // the transfer moves on; the sampled value must not
        EXPECT_EQ(operation.Progress(), before);
        seen.push_back(before);
        return operation.IsDone();
    });
    // StepUntil gives up silently after its time limit, so the end has to be checked here.
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->Result(), WebRequestResult::Success);
    EXPECT_EQ(request->DownloadProgress(), 1.0f);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    // A jump straight from 0 to 1 would pass the order check above; this asks for at least one
    // value in between, which the slow body leaves time for.
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](float p) { return p > 0 && p < 1; }))
        << "no progress between the first and the last chunk";
}

TEST_F(WebTest, UploadProgressRisesToOne) {
    server_.On("PUT", "/big").Reply(200);
    // 4 << 20 is 4 MiB. No value strictly between 0 and 1 is demanded here, since the upload may
    // finish within one frame; the samples only have to rise and stay in range.
    WebRequest request(server_.Url("/big"), "PUT", std::make_unique<UploadHandlerRaw>(RandomBytes(4 << 20)));
    request.SendWebRequest();
    EXPECT_EQ(request.UploadProgress(), 0.0f);
    std::vector<float> seen;
    StepUntil([&] {
        seen.push_back(request.UploadProgress());
        return request.IsDone();
    });
    ASSERT_EQ(request.Result(), WebRequestResult::Success) << request.Error();
    EXPECT_EQ(request.UploadProgress(), 1.0f);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](float p) { return p >= 0 && p <= 1; }));
}

TEST_F(WebTest, CompletionRunsOnTheMainThreadDuringAFrame) {
    server_.On("GET", "/done").Reply(200, "ok");
    auto mainThread = std::this_thread::get_id();
    auto request = WebRequest::Get(server_.Url("/done"));
    auto& operation = request->SendWebRequest();
    std::vector<std::string> calls;
    // True only while frames_.Step() runs, so the callback can tell whether it was called from
    // within a frame.
    bool stepping = false;
    operation.OnCompleted([&](WebRequest& done) {
        EXPECT_TRUE(stepping) << "completion outside a frame";
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        calls.push_back("first:" + done.Text());
        // Thrown after the call is recorded: the exception must be logged once and must not keep
        // the second callback from running or escape from Step.
        throw std::runtime_error("callback failure");
    });
    operation.OnCompleted([&](WebRequest&) { calls.push_back("second"); });
    std::vector<LogMessage> logged;
    auto listening = Log::OnMessage([&](const LogMessage& message) { logged.push_back(message); });

    // The answer may already be there, but nothing is seen before a frame runs.
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(operation.IsDone());
    // Written out instead of using StepUntil, because the flag has to enclose Step alone and not
    // the sleep.
    for (auto deadline = std::chrono::steady_clock::now() + 20s;
         !operation.IsDone() && std::chrono::steady_clock::now() < deadline;) {
        stepping = true;
        frames_.Step();
        stepping = false;
        std::this_thread::sleep_for(1ms);
    }
    // Stops listening before the checks, so that the single expected message is the one from the
    // frames above.
    listening->Dispose();
    EXPECT_EQ(calls, (std::vector<std::string>{"first:ok", "second"}));
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_THAT(logged[0].text, HasSubstr("callback failure"));

    // No frame runs after this, so the callback must be called from inside OnCompleted itself.
    operation.OnCompleted([&](WebRequest&) { calls.push_back("late"); });  // already done: at once
    EXPECT_EQ(calls.back(), "late");
}

TEST_F(WebTest, FileUrlsAreReadLikeRemoteOnes) {
    auto file = TempDir() / "space.json";
    WriteFile(file, "{\"name\":\"local\"}");
    auto request = WebRequest::Get("file://" + file.string());
    Run(*request);
    EXPECT_EQ(request->Result(), WebRequestResult::Success) << request->Error();
    // Reading a file involves no HTTP status, so the code stays 0 even on success.
    EXPECT_EQ(request->ResponseCode(), 0);
    EXPECT_EQ(request->Text(), "{\"name\":\"local\"}");
    EXPECT_EQ(request->DownloadProgress(), 1.0f);

    auto missing = WebRequest::Get("file://" + (TempDir() / "missing.json").string());
    Run(*missing);
    // A file that cannot be opened is reported like a server that cannot be reached, with a
    // message in Error().
    EXPECT_EQ(missing->Result(), WebRequestResult::ConnectionError);
    EXPECT_FALSE(missing->Error().empty());
}

}  // namespace
}  // namespace korvan::web
